// SPDX-License-Identifier: MIT
#ifndef LUMBRAKE_TESTS_TEMPDIR_H
#define LUMBRAKE_TESTS_TEMPDIR_H

#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool FileExists(const std::string& path);
// Makes the folder and every folder above it that is missing, as mkdir -p.
void MakeFolders(const std::string& path);
// Names in a folder, "." and ".." left out, sorted.
std::vector<std::string> ListFolder(const std::string& path);

#endif
