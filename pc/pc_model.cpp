// The PC model's services: BIOS video, DOS, the mouse driver and the CGA ports.
#include "pc/pc_model.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

// The call log: a, b, c, d per call.
//   video    01h start,end  02h row,column  06h lines,attribute,top-left,
//            bottom-right (row<<8|column)  09h ch,attribute,count
//            0Ah ch,count  0Bh colour  12h BX in  03h -
//   dos      02h ch  07h/08h the byte read  0Bh the answer
//            40h handle,count,written,ok  3Ch handle or error,ok,attributes
//            3Eh handle  44h AL,handle,the word set  4Ch code
//   mouse    00h -  05h button,count,buttons  0Bh horizontal,vertical
//   ports    function 0; a port, b value

namespace pcmodel {

namespace {

// Answers BIOS, DOS, mouse and port calls by reading and changing one PcState, and logs each call
// there. Input comes from the script: read_key and input_status fetch its next step when no key
// waits, and end the run as stalled when nothing is left. The same steps feed the press and motion
// counts that the mouse calls read and clear. Output goes to the screen cells in pc.memory and to
// stdout_bytes, or to pc.outputs. An ending is just a mark: the functions still return, and the
// caller has to look at pc.ending.
constexpr uint8_t columns = 80;
constexpr uint8_t rows = 25;
constexpr uint8_t ctrl_c = 0x03;
constexpr char end_of_text = 0x1A;
constexpr uint32_t tab_stops = 8;
constexpr uint16_t status_port = 0x3DA;
constexpr uint8_t status_retrace = 0x08;
constexpr uint16_t mode_control_port = 0x3D8;
constexpr uint32_t mouse_vector_address = 0x33 * 4;
constexpr uint16_t mouse_handler_segment = 0xC800, mouse_handler_offset = 0x0010;
constexpr uint8_t iret_instruction = 0xCF, far_jump_instruction = 0xEA;

// The count goes on past max_calls, so a reader can tell that calls were left out of the log;
// those kept are the first ones.
void log_call(PcState& pc, Service service, uint8_t function, uint16_t a = 0, uint16_t b = 0,
              uint16_t c = 0, uint16_t d = 0)
{
    if (pc.call_count < max_calls)
        pc.calls[pc.call_count] = ServiceCall{service, function, a, b, c, d};
    ++pc.call_count;
}

// Two bytes a cell, the character before the attribute: row 2, column 5 is at 2 * 160 + 5 * 2 =
// 330.
uint8_t* cell(PcState& pc, uint8_t row, uint8_t column)
{
    return segment_base(pc, video_segment(pc)) + row * 160 + column * 2;
}

void fill_video(PcState& pc, uint16_t segment)
{
    uint8_t* base = segment_base(pc, segment);
    for (uint32_t i = 0; i < video_size; i += 2) {
        base[i] = ' ';
        base[i + 1] = 0x07;
    }
}

// Goes through the BIOS service, so a scroll caused by plain output also shows in the log as a
// video call 06h.
void scroll_screen(PcState& pc)
{
    scroll_up(pc, 1, 0x07, 0, 0, rows - 1, columns - 1);
}

// In the bottom row the cursor stays and the screen moves up under it.
void next_row(PcState& pc)
{
    if (pc.cursor_row + 1 < rows)
        ++pc.cursor_row;
    else
        scroll_screen(pc);
}

bool keys_waiting(const PcState& pc)
{
    return pc.keys_head != pc.keys_tail;
}

void push_key(PcState& pc, uint8_t byte)
{
    pc.keys[pc.keys_tail % key_buffer_size] = byte;
    ++pc.keys_tail;
}

void apply_input(PcState& pc, const ScriptInput& input)
{
    switch (input.kind) {
    case InputKind::key_byte: push_key(pc, static_cast<uint8_t>(input.value)); break;
    case InputKind::left_press:
        ++pc.left_presses;
        pc.left_down = input.held;
        break;
    case InputKind::right_press: ++pc.right_presses; break;
    case InputKind::vertical_motion:
        pc.motion_vertical = static_cast<int16_t>(pc.motion_vertical + input.value);
        break;
    case InputKind::horizontal_motion:
        pc.motion_horizontal = static_cast<int16_t>(pc.motion_horizontal + input.value);
        break;
    }
}

// Hands over the next step of the script; false when there is none.
bool deliver_step(PcState& pc)
{
    if (pc.next_step >= pc.script_length)
        return false;
    const ScriptStep& step = pc.script[pc.next_step++];
    // A press counts as held just until the next step, unless that one holds the button again.
    pc.left_down = false;
    for (uint16_t i = 0; i < step.count; ++i)
        apply_input(pc, step.inputs[i]);
    return true;
}

bool mouse_input_waiting(const PcState& pc)
{
    return pc.left_presses || pc.right_presses || pc.motion_vertical || pc.motion_horizontal;
}

void teletype(PcState& pc, uint8_t ch)
{
    switch (ch) {
    case 0x07: ++pc.bells; return;
    case 0x08:
        if (pc.cursor_column > 0)
            --pc.cursor_column;
        return;
    case 0x0D: pc.cursor_column = 0; return;
    case 0x0A: next_row(pc); return;
    }
    // The attribute byte is left, so text takes on the colours already in the cell.
    cell(pc, pc.cursor_row, pc.cursor_column)[0] = ch;
    // A character in column 79 moves the cursor on at once, and in the bottom row it scrolls the
    // screen.
    if (++pc.cursor_column < columns)
        return;
    pc.cursor_column = 0;
    next_row(pc);
}

void console_output(PcState& pc, std::string_view bytes)
{
    pc.stdout_bytes.append(bytes);
    // Redirected output is recorded but leaves screen and cursor as they are.
    if (!pc.stdout_redirected)
        for (char byte : bytes)
            teletype(pc, byte);
}

// What DOS makes of the bytes for a device in text mode.
std::string with_tabs_expanded(PcState& pc, std::string_view bytes)
{
    std::string expanded;
    for (char byte : bytes) {
        // A tab runs to the next multiple of 8: from column 10 it takes 8 - 2 = 6 spaces, from
        // column 16 all 8. The column is kept in pc because a line may arrive in several writes.
        uint32_t count = byte == '\t' ? tab_stops - pc.printer_column % tab_stops : 1;
        expanded.append(count, byte == '\t' ? ' ' : byte);
        if (byte == '\r')
            pc.printer_column = 0;
        else if (byte != '\n')
            pc.printer_column += count;
    }
    return expanded;
}

DosAnswer write_printer(PcState& pc, std::string_view bytes)
{
    bool text_mode = (pc.printer_device_word & (device_bit | binary_mode_bit)) == device_bit;
    // find gives npos when there is no such byte, and substr then keeps everything.
    if (text_mode)
        bytes = bytes.substr(0, bytes.find(end_of_text));
    if (!pc.outputs.print(text_mode ? with_tabs_expanded(pc, bytes) : std::string(bytes)))
        return access_denied;
    // Counts the program's bytes, not the expanded ones: a, tab, b at column 0 prints 9 characters
    // and answers 3. A write cut at end_of_text therefore looks short to the program.
    return {true, static_cast<uint16_t>(bytes.size())};
}

// Judges by what lies in memory: 0:0 is no vector, and a target that begins with IRET is a stub
// with no driver behind it.
MouseVector mouse_vector(PcState& pc)
{
    const uint8_t* entry = pc.memory + mouse_vector_address;
    uint16_t offset = entry[0] | entry[1] << 8;
    uint16_t segment = entry[2] | entry[3] << 8;
    if (offset == 0 && segment == 0)
        return MouseVector::unset;
    uint32_t target = (segment * 16u + offset) % memory_size;
    return pc.memory[target] == iret_instruction ? MouseVector::iret : MouseVector::driver;
}

// The viewer calls the driver only when one is installed.
bool driver_installed(PcState& pc)
{
    if (mouse_vector(pc) == MouseVector::driver)
        return true;
    end_run(pc, Ending::crashed, "mouse driver called with no driver installed");
    return false;
}

}  // namespace

PcState::PcState(Outputs& outputs) : outputs(outputs)
{
    // Both screens start blank, so it does not matter whether monochrome is set later.
    fill_video(*this, colour_segment);
    fill_video(*this, monochrome_segment);
}

void add_step(PcState& pc, const ScriptInput* inputs, uint16_t count)
{
    ScriptStep& step = pc.script[pc.script_length++];
    step.count = count;
    std::copy_n(inputs, count, step.inputs);
}

void set_command_tail(PcState& pc, std::string_view text)
{
    if (text.size() > max_command_tail)
        throw std::runtime_error("the arguments are longer than DOS allows");
    uint8_t* tail = segment_base(pc, psp_segment) + command_tail_offset;
    // The length leaves out the closing carriage return: an argument text of 3 bytes is stored as
    // 03h, the 3 bytes, 0Dh.
    tail[0] = text.size();
    *std::copy(text.begin(), text.end(), tail + 1) = '\r';
}

void set_mouse_vector(PcState& pc, MouseVector vector)
{
    // The offset goes in the low word and the segment in the high one, so that a little-endian
    // host stores 10 00 00 C8, as the CPU reads a vector.
    uint32_t handler = mouse_handler_segment * 0x10000u + mouse_handler_offset;
    if (vector == MouseVector::unset)
        handler = 0;
    memcpy(pc.memory + mouse_vector_address, &handler, sizeof handler);
    segment_base(pc, mouse_handler_segment)[mouse_handler_offset] =
        vector == MouseVector::iret ? iret_instruction : far_jump_instruction;
}

uint8_t* segment_base(PcState& pc, uint16_t segment)
{
    return pc.memory + segment * 16u;
}

uint16_t video_segment(const PcState& pc)
{
    return pc.monochrome ? monochrome_segment : colour_segment;
}

void end_run(PcState& pc, Ending ending, const char* message)
{
    // The first ending stands. After a violation, for example, a later stall must not hide the
    // cause.
    if (pc.ending != Ending::running)
        return;
    pc.ending = ending;
    strncpy(pc.message, message, sizeof pc.message - 1);
}

// --- BIOS video ---

void set_cursor_shape(PcState& pc, uint8_t start, uint8_t end)
{
    log_call(pc, Service::video, 0x01, start, end);
    pc.cursor_start = start;
    pc.cursor_end = end;
}

void set_cursor(PcState& pc, uint8_t row, uint8_t column)
{
    log_call(pc, Service::video, 0x02, row, column);
    pc.cursor_row = row;
    pc.cursor_column = column;
}

CursorAnswer read_cursor(PcState& pc)
{
    log_call(pc, Service::video, 0x03);
    return {pc.cursor_row, pc.cursor_column, pc.cursor_start, pc.cursor_end};
}

void scroll_up(PcState& pc, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
               uint8_t bottom, uint8_t right)
{
    log_call(pc, Service::video, 0x06, lines, attribute, top << 8 | left, bottom << 8 | right);
    if (bottom >= rows)
        bottom = rows - 1;
    if (right >= columns)
        right = columns - 1;
    if (top > bottom || left > right)
        return;
    uint8_t height = bottom - top + 1;
    // 0 lines clears the whole window, as in the BIOS; so does a count above the height.
    if (lines == 0 || lines > height)
        lines = height;
    // Going down from the top reads each source row before it is overwritten. With 25 rows and 1
    // line, row 23 takes row 24, and row 24 becomes blank.
    for (uint8_t row = top; row <= bottom; ++row)
        for (uint8_t column = left; column <= right; ++column) {
            uint8_t* to = cell(pc, row, column);
            if (row + lines <= bottom) {
                const uint8_t* from = cell(pc, row + lines, column);
                to[0] = from[0];
                to[1] = from[1];
            } else {
                to[0] = ' ';
                to[1] = attribute;
            }
        }
}

// The run goes on into the following rows and stops at the end of video memory; the cursor stays
// where it was.
void write_char_attr(PcState& pc, uint8_t ch, uint8_t attribute, uint16_t count)
{
    log_call(pc, Service::video, 0x09, ch, attribute, count);
    uint32_t offset = pc.cursor_row * 160u + pc.cursor_column * 2u;
    uint8_t* base = segment_base(pc, video_segment(pc));
    for (uint16_t i = 0; i < count && offset < video_size; ++i, offset += 2) {
        base[offset] = ch;
        base[offset + 1] = attribute;
    }
}

void write_char(PcState& pc, uint8_t ch, uint16_t count)
{
    log_call(pc, Service::video, 0x0A, ch, count);
    uint32_t offset = pc.cursor_row * 160u + pc.cursor_column * 2u;
    uint8_t* base = segment_base(pc, video_segment(pc));
    for (uint16_t i = 0; i < count && offset < video_size; ++i, offset += 2)
        base[offset] = ch;
}

void set_border(PcState& pc, uint8_t colour)
{
    log_call(pc, Service::video, 0x0B, colour);
    pc.border = colour;
    pc.border_set = true;
}

uint16_t ega_info(PcState& pc, uint16_t bx)
{
    log_call(pc, Service::video, 0x12, bx);
    return pc.ega_answer.value_or(bx);
}

uint16_t equipment_word(PcState& pc)
{
    log_call(pc, Service::equipment, 0, pc.equipment);
    return pc.equipment;
}

// --- DOS ---

uint8_t input_status(PcState& pc)
{
    // A step is fetched only when no key waits, so the keys of one step are used up before the
    // next arrives.
    if (!keys_waiting(pc) && !deliver_step(pc)) {
        // A program that polls here may be about to ask the mouse driver, so unread mouse input
        // allows three idle polls before the run counts as stalled.
        if (mouse_input_waiting(pc) && pc.idle_status_polls < 3)
            ++pc.idle_status_polls;
        else
            end_run(pc, Ending::stalled, "waiting for input at 0Bh");
    }
    uint8_t answer = keys_waiting(pc) ? 0xFF : 0x00;
    log_call(pc, Service::dos, 0x0B, answer);
    return answer;
}

uint8_t read_key(PcState& pc, bool break_check)
{
    uint8_t function = break_check ? 0x08 : 0x07;
    // A step may hold mouse input alone, so steps are fetched until one brings a key.
    while (!keys_waiting(pc)) {
        if (deliver_step(pc))
            continue;
        end_run(pc, Ending::stalled,
                break_check ? "waiting for input at 08h" : "waiting for input at 07h");
        log_call(pc, Service::dos, function);
        return 0;
    }
    uint8_t byte = pc.keys[pc.keys_head % key_buffer_size];
    ++pc.keys_head;
    log_call(pc, Service::dos, function, byte);
    if (break_check && byte == ctrl_c)
        end_run(pc, Ending::break_key);
    return byte;
}

void put_char(PcState& pc, uint8_t ch)
{
    log_call(pc, Service::dos, 0x02, ch);
    console_output(pc, std::string(1, ch));
}

DosAnswer write_handle(PcState& pc, uint16_t handle, std::string_view bytes)
{
    // Stands for the console, which takes every byte; the other branches replace it.
    DosAnswer answer = {true, static_cast<uint16_t>(bytes.size())};
    if (handle == stdout_handle)
        console_output(pc, bytes);
    else if (handle == printer_handle)
        answer = write_printer(pc, bytes);
    else
        answer = pc.outputs.write(handle, bytes);
    // Logged after the write, for the entry holds the count and the result.
    log_call(pc, Service::dos, 0x40, handle, bytes.size(), answer.value, answer.ok);
    return answer;
}

DosAnswer create_file(PcState& pc, std::string name, uint16_t attributes)
{
    // The outputs thus see a.txt and A.TXT as one name. toupper is defined for unsigned char
    // values, so bytes from 80h up need the cast.
    for (char& character : name)
        character = toupper(static_cast<uint8_t>(character));
    DosAnswer answer = pc.outputs.create(name);
    log_call(pc, Service::dos, 0x3C, answer.value, answer.ok, attributes);
    return answer;
}

DosAnswer close_handle(PcState& pc, uint16_t handle)
{
    log_call(pc, Service::dos, 0x3E, handle);
    return pc.outputs.close(handle);
}

DosAnswer get_device_word(PcState& pc, uint16_t handle)
{
    log_call(pc, Service::dos, 0x44, 0x00, handle);
    if (handle != printer_handle || pc.refused_device_call == DeviceCall::get)
        return invalid_function;
    return {true, pc.printer_device_word};
}

// DOS sets the low byte alone, only of a device, and only when the high byte is given as 0.
DosAnswer set_device_word(PcState& pc, uint16_t handle, uint16_t word)
{
    log_call(pc, Service::dos, 0x44, 0x01, handle, word);
    if (handle != printer_handle || pc.refused_device_call == DeviceCall::set ||
        !(pc.printer_device_word & device_bit) || word > 0xFF)
        return invalid_function;
    // The high byte stays and the device bit is forced: 80C0h with the word 20h becomes 80A0h.
    pc.printer_device_word = (pc.printer_device_word & 0xFF00) | device_bit | word;
    return {true, pc.printer_device_word};
}

void terminate(PcState& pc, uint8_t code)
{
    log_call(pc, Service::dos, 0x4C, code);
    pc.exit_code = code;
    end_run(pc, Ending::exited);
}

// --- Mouse driver ---

MouseReset mouse_reset(PcState& pc)
{
    // Logged before the check, so a call with no driver still shows in the log.
    log_call(pc, Service::mouse, 0x00);
    if (!driver_installed(pc))
        return {0, 0};
    pc.left_presses = pc.right_presses = 0;
    pc.motion_horizontal = pc.motion_vertical = 0;
    return {pc.mouse_reset_answer, 2};
}

MousePressAnswer mouse_press_info(PcState& pc, uint16_t button)
{
    MousePressAnswer answer{static_cast<uint16_t>(pc.left_down ? 1 : 0), 0};
    // Reading takes the count, so each press is reported once; a button above 1 reports 0 and
    // clears nothing.
    if (button <= 1)
        answer.count = std::exchange(button == 0 ? pc.left_presses : pc.right_presses, 0);
    log_call(pc, Service::mouse, 0x05, button, answer.count, answer.buttons);
    if (!driver_installed(pc))
        return {0, 0};
    return answer;
}

MouseMotionAnswer mouse_motion(PcState& pc)
{
    MouseMotionAnswer answer{pc.motion_horizontal, pc.motion_vertical};
    // The next call reports just what has moved since this one.
    pc.motion_horizontal = pc.motion_vertical = 0;
    log_call(pc, Service::mouse, 0x0B, static_cast<uint16_t>(answer.horizontal),
             static_cast<uint16_t>(answer.vertical));
    if (!driver_installed(pc))
        return {0, 0};
    return answer;
}

// --- Ports ---

uint8_t port_in(PcState& pc, uint16_t port)
{
    uint8_t value = 0xFF;
    if (port == status_port) {
        ++pc.retrace_reads;
        // every_third sets the bit when the read count is 3, 6, 9 and so on, so a loop that waits
        // for it has to go round.
        bool retrace = pc.retrace == RetracePattern::always ||
                       (pc.retrace == RetracePattern::every_third && pc.retrace_reads % 3 == 0);
        if (retrace)
            ++pc.retrace_waits;
        value = retrace ? status_retrace : 0;
    }
    log_call(pc, Service::port_in, 0, port, value);
    return value;
}

void port_out(PcState& pc, uint16_t port, uint8_t value)
{
    log_call(pc, Service::port_out, 0, port, value);
    if (port == mode_control_port) {
        pc.mode_control = value;
        // Tells that the program wrote the port even when the value matches the one already there.
        pc.mode_control_written = true;
    }
}

}  // namespace pcmodel
