# Writes the file IMAGE into the C++ file SOURCE as viewer_image(), and prints its size.
file(SIZE ${IMAGE} size)
file(READ ${IMAGE} hex HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" literal "${hex}")
file(WRITE ${SOURCE} "#include \"platform/dos/viewer_image.h\"
std::string_view viewer_image() { return {\"${literal}\", ${size}}; }
")
message("kevro viewer: ${size} bytes")
