#include "app/PortraitApp.h"

bool PortraitApp::StartInteractive()
{
    // The capture window is not part of the program yet.
    return false;
}
