// The fixture document, filled with words to an exact size.
#include "tests/support/fixture_document.h"

#include <stdint.h>
#include <stdio.h>

namespace {

const size_t text_bytes = 20879;                  // records minus their length bytes
const size_t chapter_lines[3] = {130, 133, 134};  // text lines of each
const char* const chapter_titles[3] = {"Of Lamps Left Burning", "Of Rivers and Their Banks",
                                       "Of Reading Slowly"};
const char date_heading[] = "\t\t\t\t   May 14";
const char blank_line[] = " ";

// words[n] has n + 1 letters, so any remainder can be filled exactly; the
// words in front of the last one are one letter shorter at most, so that a
// remainder of at least one letter is left for it.
const char* const words[] = {"a",         "to",         "the",        "lamp",
                             "river",     "reader",     "lantern",    "patience",
                             "listening", "riverbanks", "remembering"};
const size_t word_count = sizeof words / sizeof words[0];

struct Generator {
    uint32_t state = 12345;
    size_t next(size_t limit)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % limit;
    }
};

std::string fill_words(size_t length, Generator& random)
{
    std::string text;
    while (length > word_count) {
        std::string word = words[random.next(word_count - 1)];
        text += word + " ";
        length -= word.size() + 1;
    }
    return text + words[length - 1];
}

std::string chapter_heading(int chapter)
{
    char number[8];
    snprintf(number, sizeof number, "%4d", chapter);
    return std::string("\t ") + '\0' + chapter_titles[chapter - 1] + number;
}

// Verses of one, two or three lines in turn: a verse start, then
// continuation lines.
std::string text_line_prefix(size_t index, int& verse)
{
    static const int shape[6] = {1, 0, 1, 0, 0, 1};
    if (index == 0 || shape[index % 6]) {
        ++verse;
        return "\t   " + std::to_string(verse) + ". ";
    }
    return "\t  ";
}

}  // namespace

std::vector<std::string> make_fixture_document()
{
    size_t body_lines = 0, body_bytes = text_bytes;
    body_bytes -= sizeof date_heading - 1 + 9 * (sizeof blank_line - 1);
    for (int c = 0; c < 3; ++c) {
        body_lines += chapter_lines[c];
        body_bytes -= chapter_heading(c + 1).size();
    }

    std::vector<std::string> lines = {date_heading, blank_line, blank_line, blank_line};
    Generator random;
    size_t line_number = 0;
    for (int c = 0; c < 3; ++c) {
        lines.push_back(chapter_heading(c + 1));
        lines.push_back(blank_line);
        int verse = 0;
        for (size_t i = 0; i < chapter_lines[c]; ++i, ++line_number) {
            size_t length = body_bytes / body_lines + (line_number < body_bytes % body_lines);
            std::string prefix = text_line_prefix(i, verse);
            lines.push_back(prefix + fill_words(length - prefix.size(), random));
        }
        lines.push_back(blank_line);
    }
    return lines;
}
