#include "document/document.h"

const LineRecord* locate_line(uint16_t record_number)
{
    const LineRecord* record = image_document();
    while (--record_number)
        record += static_cast<uint8_t>(*record + 1);
    return record;
}

RecordText get_record_text(const LineRecord* record)
{
    RecordText text = {record + 1, *record};
    return text;
}

const ColourCode* find_colour_code(uint8_t byte)
{
    const ColourCode* code = settings().colour_codes;
    for (uint8_t n = 0; n < 3; ++n, ++code)
        if (code->code_byte == byte)
            return code;
    return nullptr;
}
