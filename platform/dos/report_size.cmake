# Prints the viewer's size: the bytes of the image in front of the document.
file(SIZE ${IMAGE} size)
math(EXPR document_start "0x100 + ${size}" OUTPUT_FORMAT HEXADECIMAL)
message("kevro viewer: ${size} bytes (document at ${document_start})")
