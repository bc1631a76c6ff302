// The terminal's escape sequences, and the DOS input that each stands for.
#include "tools/terminal/input_decoder.h"

namespace terminal {

namespace {

using Kind = TerminalEvent::Kind;

constexpr uint8_t escape = 0x1B;
// Bounds how long bytes without a final one can hold up the input; after that many they are
// dropped.
constexpr size_t longest_sequence = 32;

// Scan codes DOS gives after 00h.
constexpr uint8_t scan_f1 = 0x3B, scan_f6 = 0x40;
constexpr uint8_t scan_home = 0x47, scan_up = 0x48, scan_page_up = 0x49;
constexpr uint8_t scan_left = 0x4B, scan_right = 0x4D, scan_end = 0x4F;
constexpr uint8_t scan_down = 0x50, scan_page_down = 0x51;
constexpr uint8_t scan_insert = 0x52, scan_delete = 0x53;

// Alt with a letter: the scan code of the letter's key, A to Z.
const uint8_t alt_letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

TerminalEvent key(uint8_t ch)
{
    return {Kind::character, ch, 0};
}
TerminalEvent extended(uint8_t scan)
{
    return {Kind::extended_key, scan, 0};
}
TerminalEvent ignored()
{
    return {Kind::ignored, 0, 0};
}

// Besides recognising Alt keys, this guards alt_scan, whose table has entries for these 52
// characters only.
bool is_letter(uint8_t ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The letter must have passed is_letter. Setting bit 20h makes it lower case: 'F' becomes 'f',
// index 5, scan code 21h.
uint8_t alt_scan(uint8_t letter)
{
    return alt_letter_scan[(letter | 0x20) - 'a'];
}

// The keys of "CSI n ~": Home, Insert, ..., F1-F10 as xterm numbers them.
TerminalEvent tilde_key(int number)
{
    // The numbers skip 16, so F1-F5 and F6-F10 each need their own base: 15 gives 3Fh (F5) and 17
    // gives 40h (F6).
    switch (number) {
    case 1:
    case 7: return extended(scan_home);
    case 2: return extended(scan_insert);
    case 3: return extended(scan_delete);
    case 4:
    case 8: return extended(scan_end);
    case 5: return extended(scan_page_up);
    case 6: return extended(scan_page_down);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return extended(static_cast<uint8_t>(scan_f1 + number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return extended(static_cast<uint8_t>(scan_f6 + number - 17));
    }
    return ignored();
}

// The final letter of "CSI A" and "SS3 A" (modifiers are not told apart).
TerminalEvent letter_key(uint8_t final)
{
    // 'P' to 'S' are F1 to F4, with scan codes 3Bh to 3Eh.
    switch (final) {
    case 'A': return extended(scan_up);
    case 'B': return extended(scan_down);
    case 'C': return extended(scan_right);
    case 'D': return extended(scan_left);
    case 'H': return extended(scan_home);
    case 'F': return extended(scan_end);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return extended(static_cast<uint8_t>(scan_f1 + final - 'P'));
    }
    return ignored();
}

// Reads up to three ';'-separated numbers.
int read_numbers(const uint8_t* text, size_t length, int numbers[3])
{
    // The result counts the numbers, and an empty one counts as zero: "5;2" gives 2, and no text
    // at all gives 1. Characters other than digits and ';' are passed over.
    int count = 0;
    numbers[0] = numbers[1] = numbers[2] = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == ';') {
            // A third ';' ends the reading before numbers[3] could be touched.
            if (++count == 3)
                return count;
        } else if (text[i] >= '0' && text[i] <= '9') {
            numbers[count] = numbers[count] * 10 + (text[i] - '0');
        }
    }
    return count + 1;
}

// "CSI < button ; column ; row M" (press) or "... m" (release).
TerminalEvent mouse_report(const uint8_t* text, size_t length, bool press)
{
    int numbers[3];
    if (read_numbers(text, length, numbers) != 3)
        return ignored();
    int button = numbers[0];
    // The terminal counts rows from 1, the events from 0.
    int16_t row = static_cast<int16_t>(numbers[2] - 1);
    Kind kind = Kind::pointer_moved;
    // Bit 64 marks the wheel, bit 32 a motion, and the low two bits tell the button: 64 is wheel
    // up, 65 wheel down, 0 left, 2 right, 32 a drag with the left. The bits for Shift, Alt and
    // Ctrl are not looked at. What matches no case, such as the middle button or the release of
    // the right, stays a plain move to its row.
    if (button & 64)
        kind = (button & 3) == 0   ? Kind::wheel_up
               : (button & 3) == 1 ? Kind::wheel_down
                                   : Kind::ignored;
    else if (!(button & 32) && (button & 3) == 0)
        kind = press ? Kind::left_down : Kind::left_up;
    else if (!(button & 32) && (button & 3) == 2 && press)
        kind = Kind::right_down;
    return {kind, 0, row};
}

TerminalEvent control_sequence(const uint8_t* body, size_t length, uint8_t final)
{
    if (length > 0 && body[0] == '<' && (final == 'M' || final == 'm'))
        return mouse_report(body + 1, length - 1, final == 'M');
    // Only the first number picks the key, so "5;2~", Page Up with Shift, is Page Up as well.
    if (final == '~') {
        int numbers[3];
        read_numbers(body, length, numbers);
        return tilde_key(numbers[0]);
    }
    return letter_key(final);
}

// After "ESC [": parameters and intermediates, then one final byte; the
// Linux console's F1-F5 are "ESC [ [ A" to "ESC [ [ E".
size_t decode_csi(const uint8_t* bytes, size_t length, bool input_paused, TerminalEvent& event)
{
    // This must come before the general loop, which would take the second '[' for a final byte and
    // leave the letter behind as a typed key.
    if (length > 2 && bytes[2] == '[') {
        if (length < 4)
            return input_paused ? 3 : 0;
        event = bytes[3] >= 'A' && bytes[3] <= 'E'
                    ? extended(static_cast<uint8_t>(scan_f1 + bytes[3] - 'A'))
                    : ignored();
        return 4;
    }
    // Starts behind "ESC [". For "ESC [ 5 ~" the final byte is at index 3, the body is "5" and 4
    // bytes are taken.
    for (size_t i = 2; i < length && i < longest_sequence; ++i) {
        if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) {
            event = control_sequence(bytes + 2, i - 2, bytes[i]);
            return i + 1;
        }
        // No sequence holds such a byte. It is left in the input, so that an ESC that cuts a
        // sequence short can start the next one.
        if (bytes[i] < 0x20 || bytes[i] > 0x3F) {
            event = ignored();
            return i;
        }
    }
    // The sequence is too long, or the rest of it is not coming: what is there is dropped as one
    // ignored event, at most longest_sequence bytes.
    if (length >= longest_sequence || input_paused) {
        event = ignored();
        return length < longest_sequence ? length : longest_sequence;
    }
    return 0;
}

size_t decode_escape(const uint8_t* bytes, size_t length, bool input_paused, TerminalEvent& event)
{
    // A lone ESC is either the Esc key or the start of a sequence whose rest is still on its way;
    // only a pause in the input tells them apart.
    if (length == 1) {
        if (!input_paused)
            return 0;
        event = key(escape);
        return 1;
    }
    uint8_t next = bytes[1];
    if (next == '[') {
        size_t taken = decode_csi(bytes, length, input_paused, event);
        if (taken > 0 || !input_paused)
            return taken;
    }
    // This must come before the test for letters, which would read the "ESC O" of an arrow key as
    // Alt-O.
    if (next == 'O' && length > 2) {
        event = letter_key(bytes[2]);
        return 3;
    }
    // Two bytes alone may yet grow into a function key. After a pause they fall through to the
    // next test and become Alt-O.
    if (next == 'O' && !input_paused)
        return 0;
    if (is_letter(next)) {
        event = extended(alt_scan(next));
        return 2;
    }
    // Only the ESC is taken here; the byte after it is decoded by the next call as a key of its
    // own.
    event = key(escape);
    return 1;
}

// True when the left press at events[press] is released in the batch.
bool released_later(const std::vector<TerminalEvent>& events, size_t press)
{
    // Another press before any release means that the release of this one is not in the batch.
    for (size_t i = press + 1; i < events.size(); ++i) {
        if (events[i].kind == Kind::left_up)
            return true;
        if (events[i].kind == Kind::left_down)
            return false;
    }
    return false;
}

}  // namespace

// Returns how many bytes the event used. 0 means that the bytes do not make an event yet: event is
// then not to be used, and the caller keeps the bytes and calls again with more of them or with
// input_paused set.
size_t decode_event(const uint8_t* bytes, size_t length, bool input_paused, TerminalEvent& event)
{
    if (length == 0)
        return 0;
    uint8_t ch = bytes[0];
    if (ch == escape)
        return decode_escape(bytes, length, input_paused, event);
    // Enter is 0Dh to a DOS program, so a line feed is turned into it.
    if (ch == '\n')
        ch = '\r';
    // Many terminals send 7Fh for Backspace, where DOS programs expect 08h.
    if (ch == 0x7F)
        ch = 0x08;
    // Bytes from 80h up, such as the parts of a UTF-8 character, are swallowed one at a time.
    event = ch < 0x80 ? key(ch) : ignored();
    return 1;
}

// The last press or release of the left button in the batch decides; a batch with neither gives
// false.
bool left_press_open(const std::vector<TerminalEvent>& events)
{
    bool open = false;
    for (const TerminalEvent& event : events) {
        if (event.kind == Kind::left_down)
            open = true;
        if (event.kind == Kind::left_up)
            open = false;
    }
    return open;
}

// A mouse driver reports distances, not places, so only the change of row is passed on: from row 5
// to row 8 it is 3 * counts_per_row. While row_ is negative there is nothing to measure from, and
// the call just notes the row.
void MouseTracker::follow_pointer(int16_t row, std::vector<pcmodel::ScriptInput>& inputs)
{
    if (row_ >= 0 && row != row_)
        inputs.push_back({pcmodel::InputKind::vertical_motion, false,
                          static_cast<int16_t>((row - row_) * counts_per_row)});
    row_ = row;
}

void MouseTracker::translate(const std::vector<TerminalEvent>& events,
                             std::vector<pcmodel::ScriptInput>& inputs)
{
    using pcmodel::InputKind;
    for (size_t i = 0; i < events.size(); ++i) {
        const TerminalEvent& event = events[i];
        switch (event.kind) {
        case Kind::ignored: break;
        case Kind::character: inputs.push_back({InputKind::key_byte, false, event.code}); break;
        case Kind::extended_key:
            // DOS hands over an extended key as 00h and then the scan code, so F1 becomes 00h 3Bh.
            // The two must stay together and in this order.
            inputs.push_back({InputKind::key_byte, false, 0});
            inputs.push_back({InputKind::key_byte, false, event.code});
            break;
        case Kind::left_down:
            // The motion goes first, so that the press happens on the row where the user clicked.
            follow_pointer(event.row, inputs);
            // The flag is true when the batch holds no release for this press, that is, when the
            // button is still down at its end or is pressed again first.
            inputs.push_back({InputKind::left_press, !released_later(events, i), 0});
            break;
        case Kind::right_down:
            follow_pointer(event.row, inputs);
            inputs.push_back({InputKind::right_press, false, 0});
            break;
        case Kind::wheel_up:
        case Kind::wheel_down:
            // One step of the wheel becomes a motion of one row. row_ stays as it is, since the
            // terminal's own pointer has not moved.
            inputs.push_back({InputKind::vertical_motion, false,
                              event.kind == Kind::wheel_up ? static_cast<int16_t>(-counts_per_row)
                                                           : counts_per_row});
            break;
        case Kind::left_up:
        // A release adds no input of its own beyond the motion; the press has already told whether
        // it was in the batch.
        case Kind::pointer_moved: follow_pointer(event.row, inputs); break;
        }
    }
}

std::string command_tail(const std::vector<std::string>& arguments)
{
    std::string tail;
    // Each argument brings its own blank, so "A" and "B" give " A B". Nothing is quoted: an
    // argument with a blank inside looks like two.
    for (const std::string& argument : arguments)
        tail += " " + argument;
    return tail;
}

}  // namespace terminal
