// Hostile files for "brixo-lng import": each ends in a clear error or an
// honest summary, writes nothing on error, and stays within a few seconds of
// CPU and ten times the file's size in memory (or a fixed floor). The tool
// runs under setrlimit, so that a regression fails instead of hanging or
// swapping. The files are made here, not kept as fixtures.

#include "kevra/core/wordlist_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAsan = true; // its shadow memory does not mix with RLIMIT_AS, and it is slower
#else
constexpr bool kAsan = false;
#endif

constexpr rlim_t kCpuSeconds = kAsan ? 120 : 10;
// Address space, not memory in use: it holds the mapped libraries too (the
// formats module brings libxml2, ICU's data, hunspell and Qt, about 100 MB).
constexpr size_t kMemoryFloor = size_t{384} << 20;

struct Limited {
    int code = -1;   // the exit code, or -1
    int signal = 0;  // the signal that ended it (SIGXCPU past the CPU limit)
    std::string err;
};

// The tool with `args`, its CPU time and address space limited in the child.
Limited runLimited(const std::vector<std::string>& args, const TempDir& dir, size_t addressSpace)
{
    const std::string errPath = dir.file(".stderr");
    std::vector<std::string> argv{BRIXO_LNG_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        const rlimit cpu{kCpuSeconds, kCpuSeconds + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        if (!kAsan) {
            const rlimit as{addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &as);
        }
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    Limited r;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return r;
    if (WIFEXITED(status))
        r.code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.signal = WTERMSIG(status);
    r.err = TempDir::read(errPath);
    return r;
}

std::string repeat(const std::string& piece, size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// `count` pieces, each made by `piece` from its number.
std::string numbered(size_t count, const std::function<std::string(size_t)>& piece)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += piece(i);
    return out;
}

const std::string kXliffHead = "<?xml version=\"1.0\"?>\n";
const std::string kXliffOpen = "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n";

std::string xliffFile(const std::string& language, const std::string& units, const std::string& original = "x")
{
    return "<file original=\"" + original + "\" source-language=\"en\" target-language=\"" + language
           + "\" datatype=\"plaintext\"><body>\n" + units + "</body></file>\n";
}

std::string unit(const std::string& source, const std::string& target)
{
    return "<trans-unit id=\"u\"><source>" + source + "</source><target>" + target + "</target></trans-unit>\n";
}

std::string xliff(const std::string& doctype, const std::string& files)
{
    return kXliffHead + doctype + kXliffOpen + files + "</xliff>\n";
}

std::string littleEndian(uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24)};
}

const std::string kNone = " left out 0 plural, 0 fuzzy, 0 obsolete, 0 context clashes";

struct Hostile {
    std::string name;
    std::string file;                  // the foreign file's name
    std::function<std::string(const std::string& dir)> make; // its bytes, made in `dir`
    std::string err;                   // standard error after "brixo-lng: FILE: " (FILE: the foreign one)
    bool written;                      // whether the list is written (exit 0) or not (exit 1)
    // Instead of the foreign file: the word list (FILE) is the hostile one.
    bool hostileList = false;
};

const Hostile kHostile[] = {
    // XLIFF
    {"XliffFlatEntityAmplification", "in.xlf",
     [](const std::string&) {
         return xliff("<!DOCTYPE xliff [<!ENTITY e \"" + std::string(100'000, 'x') + "\">]>\n",
                      xliffFile("DE", unit("a", repeat("&e;", 20'000))));
     },
     "line 5: entity references expand to more than 8 times the file's size (and never past 64 MB); refused", false},
    {"XliffNestedEntities", "in.xlf",
     [](const std::string&) {
         std::string dtd = "<!DOCTYPE xliff [<!ENTITY l0 \"lol\">";
         for (int k = 1; k < 10; ++k)
             dtd += "<!ENTITY l" + std::to_string(k) + " \"" + repeat("&l" + std::to_string(k - 1) + ";", 10) + "\">";
         return xliff(dtd + "]>\n", xliffFile("DE", unit("a", "&l9;")));
     },
     "not an XLIFF file: line 5: Detected an entity reference loop", false},
    {"XliffExternalEntities", "in.xlf",
     [](const std::string& dir) {
         // Were p.ent read, &s; would be declared and the import would succeed.
         return xliff("<!DOCTYPE xliff [<!ENTITY % p SYSTEM \"file://" + dir + "/p.ent\"> %p; <!ENTITY f SYSTEM \"file://" + dir
                          + "/secret.txt\">]>\n",
                      xliffFile("DE", unit("a", "&s;&f;")));
     },
     "not an XLIFF file: line 5: Entity 's' not defined", false},
    {"XliffTenMegabyteAttribute", "in.xlf",
     [](const std::string&) { return xliff("", xliffFile("DE", unit("a", "b"), std::string(10 << 20, 'o'))); },
     "not an XLIFF file: line 3: AttValue length too long", false},
    {"Xliff200000Attributes", "in.xlf",
     [](const std::string&) {
         return xliff("", "<file" + numbered(200'000, [](size_t i) { return " a" + std::to_string(i) + "=\"1\""; })
                              + " target-language=\"DE\"><body/></file>\n");
     },
     "line 3: an element with more than 1000 attributes", false},
    {"Xliff100000FilesOfOneString", "in.xlf",
     [](const std::string&) {
         return xliff("", numbered(100'000, [](size_t i) { return xliffFile("L" + std::to_string(i), unit("a", "b")); }));
     },
     "imported 100000 entries: 1 string (1 new);" + kNone
         + "; added languages L0, L1, L2, L3, L4, L5, L6, L7, L8, L9 and 99990 more",
     true},
    {"Xliff100000FilesEachOfANewString", "in.xlf",
     [](const std::string&) {
         return xliff("", numbered(100'000, [](size_t i) {
                          return xliffFile("L" + std::to_string(i), unit("s" + std::to_string(i), "b"));
                      }));
     },
     "line 6397: strings and <file>s would make a table of more than 4544469 cells (one for each 4 bytes of the file, at "
     "least 1048576)",
     false},
    {"XliffDeepNesting", "in.xlf",
     [](const std::string&) { return xliff("", xliffFile("DE", repeat("<group>", 100'000) + repeat("</group>", 100'000))); },
     "not an XLIFF file: line 4: Excessive depth in document: 256 use XML_PARSE_HUGE option", false},
    // CSV
    {"Csv100000Languages", "in.csv",
     [](const std::string&) {
         return "native" + numbered(100'000, [](size_t i) { return ",L" + std::to_string(i); }) + "\na"
                + repeat(",b", 100'000) + "\n";
     },
     "imported 1 entry: 1 string (1 new);" + kNone
         + "; added languages L0, L1, L2, L3, L4, L5, L6, L7, L8, L9 and 99990 more",
     true},
    {"CsvMillionRows", "in.csv",
     [](const std::string&) { return "native,DE\n" + numbered(1'000'000, [](size_t i) { return "s" + std::to_string(i) + ",t\n"; }); },
     "imported 1000000 entries: 1000000 strings (1000000 new);" + kNone, true},
    {"CsvTenMegabyteCell", "in.csv", [](const std::string&) { return "native,DE\na,\"" + std::string(10 << 20, 'x') + "\"\n"; },
     "imported 1 entry: 1 string (1 new);" + kNone, true},
    {"CsvQuoteNeverClosed", "in.csv", [](const std::string&) { return "native,DE\na,\"" + std::string(10 << 20, 'x'); },
     "line 2: a quoted field is not closed", false},
    // PO
    {"PoTenMegabyteLine", "in.po", [](const std::string&) { return "msgid \"a\"\nmsgstr \"" + std::string(10 << 20, 'x') + "\"\n"; },
     "imported 1 entry: 1 string (1 new);" + kNone, true},
    {"PoMillionEntries", "in.po",
     [](const std::string&) {
         return numbered(1'000'000, [](size_t i) { return "msgid \"s" + std::to_string(i) + "\"\nmsgstr \"t\"\n\n"; });
     },
     "imported 1000000 entries: 1000000 strings (1000000 new);" + kNone, true},
    {"PoNulInAString", "in.po",
     [](const std::string&) {
         static const char kBytes[] = "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"d\0e\"\n";
         return std::string(kBytes, sizeof kBytes - 1);
     },
     "imported 2 entries: 2 strings (2 new);" + kNone + "; imported as they are: 1 with a NUL byte", true},
    {"PoCrOnlyLines", "in.po", [](const std::string&) { return repeat("msgid \"a\"\rmsgstr \"b\"\r\r", 100'000); },
     "line 1: line ends are CR only", false},
    {"PoHugePluralIndex", "in.po", [](const std::string&) { return "msgid \"f\"\nmsgid_plural \"fs\"\nmsgstr[0] \"d\"\nmsgstr[9999999] \"ds\"\n"; },
     "imported 1 entry: 0 strings (0 new); left out 1 plural, 0 fuzzy, 0 obsolete, 0 context clashes", true},
    // Word lists: a cell that declares 2 GB in a file of a few bytes.
    {"ListCellOf2GbDeclared", "list.lng",
     [](const std::string&) { return littleEndian(1) + littleEndian(2) + "DE" + littleEndian(0x80000000u) + "abc"; },
     "Read beyond end of file", false, true},
};

void PrintTo(const Hostile& c, std::ostream* os)
{
    *os << c.name;
}

class HostileImport : public testing::TestWithParam<Hostile> {};

TEST_P(HostileImport, EndsInAClearErrorOrAnHonestSummaryWithinBounds)
{
    const Hostile& c = GetParam();
    TempDir dir;
    dir.write("p.ent", "<!ENTITY s \"SECRET\">");
    dir.write("secret.txt", "SECRET");
    const std::string bytes = c.make(dir.path().string());
    const auto list = c.hostileList ? dir.write("list.lng", bytes)
                                    : dir.write("list.lng", kevra::serializeWordList({{"DE"}, {}}));
    const auto in = c.hostileList ? dir.write("in.csv", "native,DE\na,b\n") : dir.write(c.file, bytes);
    std::vector<std::string> args{"import", list, in, "-o", dir.file("out.lng")};
    if (c.file.ends_with(".po"))
        args.insert(args.end(), {"--language", "DE"});
    const auto r = runLimited(args, dir, std::max(kMemoryFloor, 10 * bytes.size()));
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal << " (" << strsignal(r.signal) << ")";
    const std::string named = "brixo-lng: " + (c.hostileList ? list : in) + ": ";
    if (c.written) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, named + c.err + "\n");
        EXPECT_TRUE(std::filesystem::exists(dir.file("out.lng")));
        return;
    }
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.lng")));
    EXPECT_EQ(r.err, named + c.err + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileImport, testing::ValuesIn(kHostile),
                         [](const auto& info) { return info.param.name; });

// The languages of a file with many are matched to the list's by hash, as
// one at a time was: the same name first, else a-z without case, the first
// of equals.
TEST(HostileImportLanguages, ManyLanguagesFindTheListsOwn)
{
    TempDir dir;
    const auto list = dir.write("list.lng", kevra::serializeWordList({{"de", "DE", "fr"}, {}}));
    const auto csv = dir.write("in.csv", "native,DE,FR" + numbered(1000, [](size_t i) { return ",L" + std::to_string(i); })
                                             + "\na,1,2" + repeat(",b", 1000) + "\n");
    const auto r = runLimited({"import", list, csv, "-o", dir.file("out.lng")}, dir, kMemoryFloor);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto out = kevra::readWordListStrict(dir.file("out.lng"));
    ASSERT_EQ(out.languages.size(), 1003u);
    EXPECT_EQ(out.languages[3], "L0");
    EXPECT_EQ(out.languages[1002], "L999");
    ASSERT_EQ(out.rows.size(), 1u);
    // DE is the second language itself (not the first, "de"), FR the third.
    EXPECT_EQ(std::vector<std::string>(out.rows[0].begin(), out.rows[0].begin() + 5),
              (std::vector<std::string>{"a", "", "1", "2", "b"}));
    EXPECT_EQ(out.rows[0][1003], "b");
}

} // namespace
