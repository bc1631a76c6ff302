// Putting a new file in the place of an old one without a moment in which neither is whole.
#ifndef KEVRO_TOOLS_BUILDER_OUTPUT_FILE_H
#define KEVRO_TOOLS_BUILDER_OUTPUT_FILE_H

#include <string>
#include <string_view>

// Writes beside the file (the one that a link leads to) and renames. On failure it throws, the old
// file stays and nothing is left over.
void replace_file(const std::string& path, std::string_view bytes);

#endif
