#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Extracts the translatable texts into resources/Lumbrake.pot and merges
# them into every translation, for translators to fill in.
set -euo pipefail
cd "$(dirname "$0")/.."
xgettext -k_ -kN_ --from-code=UTF-8 --add-comments=TRANSLATORS: --package-name=Lumbrake \
  -o resources/Lumbrake.pot $(git ls-files 'src/*.cpp')
for po in resources/*.po; do
  msgmerge --quiet --update --backup=none "$po" resources/Lumbrake.pot
done
