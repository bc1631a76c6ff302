// Finding a stored line, its text and the colour codes in it.
#include "document/document.h"

const LineRecord* locate_line(uint16_t record_number)
{
    const LineRecord* record = first_record();
    while (--record_number)
        record = record->next();
    return record;
}

Text get_record_text(const LineRecord* record)
{
    return {record->text, record->length};
}

const ColourCode* find_colour_code(uint8_t byte)
{
    for (const ColourCode& code : settings().colour_codes)
        if (code.code_byte == byte)
            return &code;
    return nullptr;
}
