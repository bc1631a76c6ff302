// The PC model's services answer as the BIOS, DOS and a mouse driver do.
#include "pc/pc_model.h"

#include <string>
#include <vector>

#include "tests/support/fresh_pc.h"
#include "tests/support/keys.h"

namespace pcmodel {
namespace {

using namespace harness;

// The helpers let a test act through the model's services and then check video memory directly,
// without relying on another service to read the screen back.
class PcModel : public FreshPc {
protected:
    // Points at the character byte of a cell; its attribute is the next byte, [1]. A row is 80
    // cells of 2 bytes, so row 1, column 2 lies at offset 164. The segment is looked up on each
    // call and so follows the adapter set in pc.
    uint8_t* screen_cell(int row, int column)
    {
        return segment_base(pc, video_segment(pc)) + row * 160 + column * 2;
    }
    std::string row_text(int row)
    {
        std::string text;
        for (int column = 0; column < 80; ++column)
            text += static_cast<char>(*screen_cell(row, column));
        return text;
    }
    // One call queues one step, whose inputs all arrive together. Inputs that must arrive at
    // separate waits need separate calls.
    void type(const std::vector<Step>& steps)
    {
        Step step = together(steps);
        add_step(pc, step.inputs.data(), step.inputs.size());
    }
    void write_text(const std::string& text) { write_handle(pc, stdout_handle, text); }
};

// Line feed keeps the column, carriage return keeps the row, and backspace stops at column 0. In
// the last case x and y fill columns 78 and 79 of row 3, z wraps to column 0 of row 4, and the
// cursor ends at 4,1.
TEST_F(PcModel, TeletypeControlCharacters)
{
    struct Case {
        uint8_t row, column;
        std::string text;
        uint8_t end_row, end_column;
        uint32_t bells;
    };
    const Case cases[] = {
        {0, 0, "ab", 0, 2, 0},   {3, 5, "\r", 3, 0, 0}, {3, 5, "\n", 4, 5, 0},
        {3, 5, "\b\b", 3, 3, 0}, {3, 0, "\b", 3, 0, 0}, {3, 5, "\a\a", 3, 5, 2},
        {3, 78, "xyz", 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset();
        set_cursor(pc, c.row, c.column);
        write_text(c.text);
        EXPECT_EQ(pc.cursor_row, c.end_row);
        EXPECT_EQ(pc.cursor_column, c.end_column);
        EXPECT_EQ(pc.bells, c.bells);
    }
}

// The backspace only moves the cursor back to column 1, where c then replaces b. Standard output
// still records the raw bytes, control characters included.
TEST_F(PcModel, TeletypeKeepsAttributesAndDoesNotEraseOnBackspace)
{
    screen_cell(0, 0)[1] = 0x4E;
    write_text("ab\bc\a");
    EXPECT_EQ(row_text(0).substr(0, 3), "ac ");
    EXPECT_EQ(screen_cell(0, 0)[1], 0x4E);
    EXPECT_EQ(pc.stdout_bytes.view(), "ab\bc\a");
}

// y fills the last cell of the screen, so q needs a new row: everything moves up by one, taking z
// and y to row 23, and q lands at the start of a blank row 24.
TEST_F(PcModel, TeletypeScrollsAtTheLastRow)
{
    screen_cell(24, 0)[0] = 'z';
    screen_cell(24, 0)[1] = 0x1F;
    set_cursor(pc, 24, 79);
    write_text("yq");
    EXPECT_EQ(*screen_cell(23, 0), 'z');
    EXPECT_EQ(*screen_cell(23, 79), 'y');
    EXPECT_EQ(row_text(24), "q" + std::string(79, ' '));
    EXPECT_EQ(screen_cell(24, 1)[1], 0x07);
    EXPECT_EQ(pc.cursor_row, 24);
    EXPECT_EQ(pc.cursor_column, 1);
}

TEST_F(PcModel, RedirectedOutputLeavesTheScreenAlone)
{
    pc.stdout_redirected = true;
    write_text("hello");
    put_char(pc, '!');
    EXPECT_EQ(row_text(0), std::string(80, ' '));
    EXPECT_EQ(pc.stdout_bytes.view(), "hello!");
}

TEST_F(PcModel, ScrollWindowUp)
{
    for (int row = 0; row < 25; ++row)
        *screen_cell(row, 10) = 'A' + row;
    // Scrolls rows 1-10, columns 5-20 up by two lines. Row 1 then shows what row 3 held, D, and
    // row 8 shows the K of row 10. Rows 9 and 10 are blanked in attribute 30h, while rows 0 and 11
    // and column 21 lie outside the window and must not change.
    scroll_up(pc, 2, 0x30, 1, 5, 10, 20);
    EXPECT_EQ(*screen_cell(0, 10), 'A');
    EXPECT_EQ(*screen_cell(1, 10), 'D');
    EXPECT_EQ(*screen_cell(8, 10), 'K');
    EXPECT_EQ(*screen_cell(9, 10), ' ');
    EXPECT_EQ(screen_cell(10, 10)[1], 0x30);
    EXPECT_EQ(*screen_cell(11, 10), 'L');
    EXPECT_EQ(screen_cell(10, 21)[1], 0x07);
    // A count of 0 clears the whole window, as in the BIOS call, rather than scrolling by nothing.
    scroll_up(pc, 0, 0x1F, 0, 0, 24, 79);
    EXPECT_EQ(*screen_cell(11, 10), ' ');
    EXPECT_EQ(screen_cell(24, 79)[1], 0x1F);
}

// Three x from column 78 run over the row's end into 3,0. write_char then replaces the first
// character alone, so the 4Eh written with the x stays under the y.
TEST_F(PcModel, WriteCharacterServicesLeaveTheCursor)
{
    set_cursor(pc, 2, 78);
    write_char_attr(pc, 'x', 0x4E, 3);
    write_char(pc, 'y', 1);
    EXPECT_EQ(*screen_cell(2, 78), 'y');
    EXPECT_EQ(screen_cell(2, 78)[1], 0x4E);
    EXPECT_EQ(*screen_cell(3, 0), 'x');
    EXPECT_EQ(pc.cursor_row, 2);
    EXPECT_EQ(pc.cursor_column, 78);
}

TEST_F(PcModel, MonochromeAdapterWritesB000)
{
    pc.monochrome = true;
    write_char_attr(pc, 'm', 0x70, 1);
    EXPECT_EQ(segment_base(pc, monochrome_segment)[0], 'm');
    EXPECT_EQ(segment_base(pc, colour_segment)[0], ' ');
}

// On a fresh model the value passed in comes back unchanged, as from a BIOS that does not know the
// call; ega_answer takes its place once set.
TEST_F(PcModel, EgaAndEquipmentAnswers)
{
    EXPECT_EQ(ega_info(pc, 0x0010), 0x0010);
    pc.ega_answer = 0x0103;
    EXPECT_EQ(ega_info(pc, 0x0010), 0x0103);
    EXPECT_EQ(equipment_word(pc), 0x0020);
}

TEST_F(PcModel, StepsArriveOnlyWhenTheProgramWaits)
{
    type({key('a'), key('b')});
    type({page_down});
    // Queuing delivers nothing. The first poll below brings in a and b together, and Page Down has
    // to wait until both are read.
    EXPECT_EQ(pc.next_step, 0u);
    EXPECT_EQ(input_status(pc), 0xFF);
    EXPECT_EQ(read_key(pc, false), 'a');
    EXPECT_EQ(input_status(pc), 0xFF);
    EXPECT_EQ(read_key(pc, false), 'b');
    EXPECT_EQ(pc.next_step, 1u);
    // An extended key takes two reads, as in DOS: first 00h, then the key's code.
    EXPECT_EQ(read_key(pc, false), 0x00);
    EXPECT_EQ(read_key(pc, false), 0x51);
    EXPECT_EQ(pc.ending, Ending::running);
    // Nothing is left to read or deliver, so one more poll can never succeed and the run counts as
    // stalled.
    input_status(pc);
    EXPECT_EQ(pc.ending, Ending::stalled);
}

// The first step holds no key, so read_key has to go on to the second one. The press it passes on
// the way must still be counted.
TEST_F(PcModel, ReadingWaitsThroughMouseOnlySteps)
{
    type({right_press()});
    type({key('k')});
    EXPECT_EQ(read_key(pc, true), 'k');
    EXPECT_EQ(pc.right_presses, 1);
}

// A press delivered with the last key still waits in the driver: the run
// goes on until the program has read it, and stalls if it never does.
TEST_F(PcModel, MouseInputLeftInTheDriverDelaysTheStall)
{
    set_mouse_vector(pc, MouseVector::driver);
    type({key('k'), left_press(false)});
    EXPECT_EQ(input_status(pc), 0xFF);
    EXPECT_EQ(read_key(pc, false), 'k');
    EXPECT_EQ(input_status(pc), 0x00);
    EXPECT_EQ(pc.ending, Ending::running);
    EXPECT_EQ(mouse_press_info(pc, 0).count, 1);
    input_status(pc);
    EXPECT_EQ(pc.ending, Ending::stalled);

    reset();
    type({right_press()});
    // The press is never fetched here, so polling must end in a stall; five polls are allowed and
    // which of them stalls is not checked.
    for (int poll = 0; poll < 5; ++poll)
        input_status(pc);
    EXPECT_EQ(pc.ending, Ending::stalled);
}

TEST_F(PcModel, CtrlCEndsTheRunOnlyWithBreakCheck)
{
    // The second argument of read_key is the break check. Without it Ctrl-C is returned as byte 3
    // like other keys; with it the same key ends the run.
    type({ctrl_c, ctrl_c});
    EXPECT_EQ(read_key(pc, false), 3);
    EXPECT_EQ(pc.ending, Ending::running);
    read_key(pc, true);
    EXPECT_EQ(pc.ending, Ending::break_key);
}

TEST_F(PcModel, MouseCountersResetWhenRead)
{
    set_mouse_vector(pc, MouseVector::driver);
    EXPECT_EQ(mouse_reset(pc).ax, 0xFFFF);
    type({left_press(true), left_press(true), motion(-7), motion(-5), motion_x(4)});
    // A step of its own, so that the button state can change between the two polls below.
    type({right_press()});
    input_status(pc);
    // The button state tells what is down now, the count how many presses came since the last
    // question. Motion also adds up until read: -7 and -5 give -12, and the next read gives 0.
    MousePressAnswer left = mouse_press_info(pc, 0);
    EXPECT_EQ(left.buttons, 1);
    EXPECT_EQ(left.count, 2);
    EXPECT_EQ(mouse_press_info(pc, 0).count, 0);
    MouseMotionAnswer moved = mouse_motion(pc);
    EXPECT_EQ(moved.vertical, -12);
    EXPECT_EQ(moved.horizontal, 4);
    EXPECT_EQ(mouse_motion(pc).vertical, 0);
    // The first step has been read completely, so this poll delivers the second. No button is down
    // afterwards, yet the right press is still counted.
    input_status(pc);
    EXPECT_EQ(mouse_press_info(pc, 0).buttons, 0);
    EXPECT_EQ(mouse_press_info(pc, 1).count, 1);
}

TEST_F(PcModel, MouseWithoutDriverIsACrash)
{
    for (MouseVector vector : {MouseVector::unset, MouseVector::iret}) {
        reset();
        set_mouse_vector(pc, vector);
        mouse_reset(pc);
        EXPECT_EQ(pc.ending, Ending::crashed);
    }
}

// Bit 3 of port 3DAh signals the vertical retrace. Every read is counted in retrace_reads, but
// only those that show the bit in retrace_waits: six reads of every_third give 6 and 2.
TEST_F(PcModel, RetracePatterns)
{
    struct Case {
        RetracePattern pattern;
        std::vector<uint8_t> reads;
    };
    const Case cases[] = {
        {RetracePattern::every_third, {0, 0, 8, 0, 0, 8}},
        {RetracePattern::never, {0, 0, 0}},
        {RetracePattern::always, {8, 8}},
    };
    for (const Case& c : cases) {
        reset();
        pc.retrace = c.pattern;
        uint32_t waits = 0;
        for (uint8_t expected : c.reads) {
            EXPECT_EQ(port_in(pc, 0x3DA) & 0x08, expected);
            waits += expected != 0;
        }
        EXPECT_EQ(pc.retrace_reads, c.reads.size());
        EXPECT_EQ(pc.retrace_waits, waits);
    }
    port_out(pc, 0x3D8, 0x09);
    EXPECT_EQ(pc.mode_control, 0x09);
}

const std::string name = "kevro.txt";
const std::string data = "0123456789";

// The faults are, in order, whether create fails, which write fails (0 for none) and how many
// bytes the disk holds. A refused write answers 5, the DOS code for access denied. A full disk is
// no error but a short count: with room for 14, writes of 10 bytes store 10, 4 and 0.
TEST_F(PcModel, FilesAndFaults)
{
    struct Case {
        const char* name;
        Faults faults;
        bool create_ok;
        std::vector<bool> write_ok;
        std::vector<uint16_t> written;
        uint32_t size;
    };
    const Case cases[] = {
        {"no fault", {false, 0, 0xFFFFFFFF}, true, {1, 1}, {10, 10}, 20},
        {"create refused", {true, 0, 0xFFFFFFFF}, false, {}, {}, 0},
        {"second write refused", {false, 2, 0xFFFFFFFF}, true, {1, 0, 1}, {10, 5, 10}, 20},
        {"disk full", {false, 0, 14}, true, {1, 1, 1}, {10, 4, 0}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        outputs.faults = c.faults;
        DosAnswer created = create_file(pc, name, 0);
        ASSERT_EQ(created.ok, c.create_ok);
        if (!created.ok)
            continue;
        for (size_t i = 0; i < c.write_ok.size(); ++i) {
            DosAnswer answer = write_handle(pc, created.value, data);
            EXPECT_EQ(answer.ok, c.write_ok[i]) << i;
            EXPECT_EQ(answer.value, c.written[i]) << i;
        }
        close_handle(pc, created.value);
        EXPECT_EQ(outputs.files[0].name.view(), "KEVRO.TXT");
        EXPECT_EQ(outputs.files[0].content.size, c.size);
        EXPECT_FALSE(write_handle(pc, created.value, data.substr(0, 1)).ok);
    }
}

// File names are compared without regard to case, so the second create empties entry 0 and leaves
// entry 1 unused.
TEST_F(PcModel, CreateTruncatesAnExistingFile)
{
    uint16_t handle = create_file(pc, name, 0).value;
    write_handle(pc, handle, data);
    close_handle(pc, handle);
    handle = create_file(pc, "KEVRO.TXT", 0).value;
    EXPECT_EQ(outputs.files[0].content.size, 0u);
    EXPECT_EQ(outputs.files[1].name.view(), "");
}

// The refused write prints nothing at all, and the printer works again after it: 012 and then 01
// make 01201.
TEST_F(PcModel, PrinterFailsAtTheNthWrite)
{
    outputs.faults.printer_write_fails_at = 2;
    EXPECT_TRUE(write_handle(pc, printer_handle, data.substr(0, 3)).ok);
    EXPECT_FALSE(write_handle(pc, printer_handle, data.substr(0, 3)).ok);
    EXPECT_TRUE(write_handle(pc, printer_handle, data.substr(0, 2)).ok);
    EXPECT_EQ(outputs.printed.view(), "01201");
}

// In text mode a tab fills up to the next multiple of 8, counted afresh after the line end: ab is
// followed by 6 blanks, the second line starts with 8. The answer counts bytes taken from the
// text, 8 up to the 1Ah, not the 20 printed. Binary mode passes all 10 through unchanged.
TEST_F(PcModel, PrinterInTextModeExpandsTabsAndStopsAt1Ah)
{
    const std::string text = "ab\tc\r\n\td\x1A!";
    EXPECT_EQ(write_handle(pc, printer_handle, text).value, text.find('\x1A'));
    const std::string cooked = "ab      c\r\n        d";
    EXPECT_EQ(outputs.printed.view(), cooked);

    // The word as read cannot be written back directly; its high byte has to be masked off first.
    uint16_t binary = get_device_word(pc, printer_handle).value | binary_mode_bit;
    EXPECT_FALSE(set_device_word(pc, printer_handle, binary).ok) << "the high byte must be 0";
    EXPECT_TRUE(set_device_word(pc, printer_handle, binary & 0xFF).ok);
    EXPECT_EQ(write_handle(pc, printer_handle, text).value, text.size());
    EXPECT_EQ(outputs.printed.view(), cooked + text);
}

TEST_F(PcModel, CallLogKeepsTheOrder)
{
    set_cursor(pc, 1, 2);
    port_out(pc, 0x3D8, 9);
    terminate(pc, 3);
    ASSERT_EQ(pc.call_count, 3u);
    EXPECT_EQ(pc.calls[0].service, Service::video);
    EXPECT_EQ(pc.calls[0].function, 0x02);
    EXPECT_EQ(pc.calls[1].service, Service::port_out);
    EXPECT_EQ(pc.calls[1].a, 0x3D8);
    EXPECT_EQ(pc.calls[2].service, Service::dos);
    EXPECT_EQ(pc.calls[2].function, 0x4C);
    EXPECT_EQ(pc.ending, Ending::exited);
    EXPECT_EQ(pc.exit_code, 3);
}

}  // namespace
}  // namespace pcmodel
