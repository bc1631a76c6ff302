// The result of the DOS build, for the host's programs.
#ifndef KEVRO_PLATFORM_DOS_VIEWER_IMAGE_H
#define KEVRO_PLATFORM_DOS_VIEWER_IMAGE_H

#include <string_view>

// The viewer's flat image: offset 100h of its segment up to the document.
std::string_view viewer_image();

#endif
