/*
 * Picks the icon's source at compile time, by the platform built for.
 */
#include "capture/LumbrakeIcon.h"

#ifndef __WXMSW__
#include "lumbrake.xpm"
#endif

wxIcon LumbrakeIcon()
{
#ifdef __WXMSW__
    return wxIcon("LUMBRAKE", wxBITMAP_TYPE_ICO_RESOURCE, -1, -1);
#else
    return wxIcon(lumbrake_xpm);
#endif
}
