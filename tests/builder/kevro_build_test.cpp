// kevro-build as a user calls it: its options, and that bad input gets a message and loses nothing.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <map>

#include "tests/support/temporary_folder.h"
#include "tools/builder/image_builder.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// A folder with a document and an older executable, and a shell in it.
class Shell {
public:
    Shell()
    {
        // The tests rely on these contents: one line of 8 bytes, and an old output that a refused
        // build must leave as it was.
        folder.write("doc.txt", "one line\n");
        folder.write("OLD.EXE", "a good executable");
    }

    // Returns the exit status, and leaves both output streams in said.
    int run(const std::string& command)
    {
        std::string programs = fs::path(KEVRO_BUILD_PATH).parent_path();
        // Error output joins the pipe before anything else runs. LC_ALL=C fixes the wording of
        // system messages that the tests compare, and the build folder comes first in PATH so that
        // kevro-build can be called by its bare name. The command runs only if the cd succeeds.
        std::string script = "exec 2>&1; export LC_ALL=C PATH='" + programs + "':\"$PATH\"; cd '" +
                             folder.path() + "' && { " + command + "; }";
        FILE* output = popen(script.c_str(), "r");
        said.clear();
        // An int, because a char couldn't tell the byte FFh from EOF.
        for (int byte; (byte = getc(output)) != EOF;)
            said += static_cast<char>(byte);
        int status = pclose(output);
        // A shell ended by a signal gives -1, which matches neither the 0 nor the 1 that the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> files;
        // Anything but a regular file is entered with empty contents; opening the named pipe of
        // one test to read it would block. A link to a file is followed and shows its target's
        // bytes.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path()))
            files[entry.path()] = entry.is_regular_file() ? read_file(entry.path()) : "";
        return files;
    }

    harness::TemporaryFolder folder;
    std::string said;
};

TEST(KevroBuild, OptionsReachTheSettingsBlock)
{
    // Values are hexadecimal, in either case. Each code is stored as attribute, then code byte, so
    // 1=1A,F0 changes the first pair to 1A F0 and leaves the others at their defaults. A.DOC is
    // padded to the nine bytes of KEVRO.TXT.
    const struct {
        const char* options;
        std::string colours;  // text, bar, then the three codes
        std::string source_name;
    } cases[] = {
        {"", "\x1F\x4E\x20\xE0\x50\xE1\x07\xE2", "KEVRO.TXT"},
        {"--text-attribute 17", "\x17\x4E\x20\xE0\x50\xE1\x07\xE2", "KEVRO.TXT"},
        {"--bar-attribute=7b", "\x1F\x7B\x20\xE0\x50\xE1\x07\xE2", "KEVRO.TXT"},
        {"--colour-code 1=1A,F0 --colour-code 3=3C,F2", "\x1F\x4E\x1A\xF0\x50\xE1\x3C\xF2",
         "KEVRO.TXT"},
        {"--source-name A.DOC", "\x1F\x4E\x20\xE0\x50\xE1\x07\xE2", "A.DOC\0\0\0\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        Shell shell;
        ASSERT_EQ(shell.run("kevro-build "s + c.options + " doc.txt OLD.EXE"), 0) << shell.said;
        std::string exe = read_file(shell.folder / "OLD.EXE");
        // File offsets are image positions plus the 64 header bytes: the block at 3 is at 43h, the
        // name at 1Fh is at 5Fh, and the block's end at 2Ah is at 6Ah. The document's single line
        // gives the count 1.
        EXPECT_EQ(exe.substr(0x43, 10), "\1\0"s + c.colours);
        EXPECT_EQ(exe.substr(0x5F, 11), c.source_name + "\0\0"s);
        // Behind the block the viewer must be unchanged, followed directly by the only record.
        EXPECT_EQ(exe.substr(0x6A), std::string(viewer_image().substr(0x2A)) + "\x08one line");
        EXPECT_EQ(shell.files().size(), 2u) << "nothing is left over";
    }
}

TEST(KevroBuild, PageCountAroundAMultipleOf512Bytes)
{
    const size_t pages = 32;
    for (int more : {-1, 0, 1}) {
        SCOPED_TRACE(more);
        size_t size = pages * 512 + more;
        size_t records = size - 64 - viewer_image().size();
        // Document and records are thus equally long. The remainder of a division by 3 goes into
        // empty lines of one byte each, and "ab" lines of three bytes fill up the rest, so the
        // executable gets exactly the wanted size.
        std::string document(records % 3, '\n');  // a line end takes the place of a length byte
        while (document.size() < records)
            document += "ab\n";
        Shell shell;
        shell.folder.write("doc.txt", document);
        ASSERT_EQ(shell.run("kevro-build doc.txt NEW.EXE"), 0) << shell.said;
        std::string exe = read_file(shell.folder / "NEW.EXE");
        ASSERT_EQ(exe.size(), size);
        // The sizes 16383, 16384 and 16385 give 511, 0 and 1 bytes in the last page, and 32, 32
        // and 33 pages. A 0 stands for a full last page, so the exact multiple must not count one
        // more.
        EXPECT_EQ(exe.substr(2, 4), (std::string{char(size % 512), char(size % 512 >> 8),
                                                 char(pages + (more > 0)), 0}));
    }
}

TEST(KevroBuild, RefusalsSayWhyAndChangeNoFile)
{
    // The colon is the shell's command that does nothing. Links check that the document is
    // recognised under another name, and the size limit that a failed write ends in a message and
    // status 1, not in death by a signal. The printf appends a second line of 200 digits, over the
    // 128 columns allowed. The output's own name is compared without its folder, in either case
    // and through a link; kevro.txt clashes with the default source name.
    const struct {
        const char* before;
        const char* command;
        const char* message;
    } cases[] = {
        {":", "kevro-build doc.txt doc.txt", "doc.txt: the output is the document itself"},
        {"ln -s doc.txt A.EXE", "kevro-build doc.txt A.EXE", "the document itself"},
        {"ln doc.txt A.EXE", "kevro-build doc.txt A.EXE", "the document itself"},
        {":", "ulimit -f 2; kevro-build doc.txt OLD.EXE", "cannot write OLD.EXE: File too large"},
        {":", "kevro-build doc.txt no/A.EXE", "cannot write no/A.EXE: No such file or directory"},
        {"mkfifo pipe", "kevro-build doc.txt pipe", "cannot write pipe: not a regular file"},
        {"mkdir folder", "kevro-build doc.txt folder", "cannot write folder: not a regular file"},
        {"mkdir folder", "kevro-build folder OLD.EXE", "cannot read folder: Is a directory"},
        {":", "kevro-build no.txt OLD.EXE", "cannot read no.txt: No such file or directory"},
        {"printf %0200d 0 >>doc.txt", "kevro-build doc.txt A.EXE", "kevro-build: doc.txt: line 2:"},
        {":", "kevro-build --source-name nul.txt doc.txt A.EXE", "kevro-build: source name \"nul"},
        {":", "kevro-build --source-name old.exe doc.txt ./OLD.EXE", "the output's own name"},
        {":", "kevro-build doc.txt kevro.txt", "the output's own name"},
        {"ln -s OLD.EXE A", "kevro-build --source-name OLD.EXE doc.txt A", "the output's own name"},
        {":", "kevro-build --text-attribute 100 doc.txt A.EXE", "kevro-build: --text-attribute:"},
        {":", "kevro-build --colour-code 4=1,2 doc.txt A.EXE", "N from 1 to 3"},
        {":", "kevro-build doc.txt A.EXE --source-name", "'--source-name' requires an argument"},
        {":", "kevro-build --loud doc.txt A.EXE", "unrecognized option '--loud'"},
        {":", "kevro-build viewer.bin doc.txt OLD.EXE", "usage: kevro-build [OPTIONS] DOCUMENT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Shell shell;
        ASSERT_EQ(shell.run(c.before), 0) << shell.said;
        // Taken after the preparation, so that its links and folders belong to the expected state.
        // The comparison at the end then catches a damaged OLD.EXE as well as a new or leftover
        // file.
        std::map<std::string, std::string> before = shell.files();
        EXPECT_EQ(shell.run(c.command), 1);
        EXPECT_NE(shell.said.find(c.message), std::string::npos) << shell.said;
        EXPECT_EQ(shell.files(), before);
    }
}

TEST(KevroBuild, TheOutputKeepsItsLinkAndItsPermissions)
{
    Shell shell;
    // cmp is silent when the files are equal, so only the three lines of stat may appear. They
    // show that the link is still a link, that its target was rewritten and kept mode 750, and
    // that a new file gets 666 less the umask, 644. Any error message would spoil the comparison.
    shell.run("umask 022; chmod 750 OLD.EXE; ln -s OLD.EXE LINK.EXE; "
              "for output in LINK.EXE NEW.EXE; do kevro-build doc.txt $output >/dev/null; done; "
              "cmp OLD.EXE NEW.EXE; stat -c %A LINK.EXE OLD.EXE NEW.EXE");
    EXPECT_EQ(shell.said, "lrwxrwxrwx\n-rwxr-x---\n-rw-r--r--\n");
}

TEST(KevroBuild, HelpIsNoError)
{
    Shell shell;
    // With error output thrown away, the help text can only have come through standard output.
    EXPECT_EQ(shell.run("kevro-build --help 2>/dev/null"), 0);
    EXPECT_NE(shell.said.find("--source-name NAME"), std::string::npos) << shell.said;
}

}  // namespace
