// The documents directory's readers and writer against what a hostile or damaged directory holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Png.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Members are built in the order they are declared, so dir and log must stand before files, which
// uses both.
struct FilesTest : ::testing::Test {
  TempDir dir;
  engine::Log log;
  engine::Files files{dir.path(), dir.path(), log};
  fs::path at(const char* name) const { return dir.path() / name; }
};

TEST_F(FilesTest, ReadersTakeRegularFilesWithinTheCapOnly) {
  std::ofstream(at("plain.json")) << R"({"a": 1})";
  ASSERT_EQ(::mkfifo(at("fifo.json").c_str(), 0644), 0);  // would block a plain open for ever
  fs::create_symlink("/dev/zero", at("zero.json"));       // would fill the memory
  fs::create_directory(at("dir.json"));
  // One byte over the cap of 100 used below. The cap is inclusive: the same file is read in full
  // when the cap is 101.
  std::ofstream(at("big.json")) << std::string(101, ' ');

  // The reason separates the two kinds of failure: it stays empty for a missing file and is filled
  // in for one that exists but can't be taken.
  std::string why;
  EXPECT_EQ(engine::Files::read(at("plain.json"), &why), R"({"a": 1})");
  EXPECT_EQ(why, "");
  EXPECT_FALSE(engine::Files::read(at("missing.json"), &why));
  EXPECT_EQ(why, "");  // a missing file is no damage
  for (const char* name : {"fifo.json", "zero.json", "dir.json"}) {
    EXPECT_FALSE(engine::Files::read(at(name), &why)) << name;
    EXPECT_EQ(why, "not a regular file") << name;
    EXPECT_FALSE(engine::Files::readHead(at(name), 8)) << name;
  }
  EXPECT_FALSE(engine::Files::read(at("big.json"), &why, 100));
  EXPECT_EQ(why, "larger than 100 bytes");
  EXPECT_EQ(engine::Files::read(at("big.json"), &why, 101)->size(), 101u);
  // Reading the head returns just the first bytes, here the four characters up to the closing
  // quote of the key.
  EXPECT_EQ(engine::Files::readHead(at("plain.json"), 4), R"({"a")");
}

TEST_F(FilesTest, AtomicWritesStepAroundStaleTemporariesAndReportFailures) {
  const auto target = at("orvanta-01.json");
  // The writer normally goes through the target's name plus ".tmp". With a filled folder under
  // that name it has to use another one.
  fs::create_directories(at("orvanta-01.json.tmp") / "inside");  // a stale temporary that is a folder
  EXPECT_TRUE(files.writeAtomic(target, "13 coins"));
  EXPECT_EQ(engine::Files::read(target), "13 coins");
  EXPECT_TRUE(fs::is_directory(at("orvanta-01.json.tmp") / "inside"));  // left alone

  // A temporary that is a link is never written through.
  std::ofstream(at("elsewhere")) << "keep";
  // Opening this name for writing in the ordinary way would follow the link and overwrite
  // "elsewhere".
  fs::create_symlink(at("elsewhere"), at("session.dat.tmp"));
  EXPECT_TRUE(files.writeAtomic(at("session.dat"), "{}"));
  EXPECT_EQ(engine::Files::read(at("elsewhere")), "keep");

  // A stale regular temporary is simply reused.
  std::ofstream(at("a.json.tmp")) << "half a write";
  EXPECT_TRUE(files.writeAtomic(at("a.json"), "whole"));
  EXPECT_FALSE(fs::exists(at("a.json.tmp")));

  // An empty folder where the file belongs holds nothing to keep: the file takes its place.
  fs::create_directory(at("options.data"));
  EXPECT_TRUE(files.writeAtomic(at("options.data"), "rate_dialog_choice<=>1~"));
  EXPECT_EQ(engine::Files::read(at("options.data")), "rate_dialog_choice<=>1~");

  // A target that can't be replaced fails, and says so: in the log, and once on standard error, as a
  // document that can't be saved.
  std::vector<std::string> lines;
  // The tap receives lines apart from the normal log output, which makes it possible to count them
  // while the log is muted.
  log.setTap([&](std::string_view line) { lines.emplace_back(line); });
  log.setMuted(true);  // as in a release run
  // A folder with something in it can't be replaced by a file without losing its contents, so both
  // writes must fail.
  fs::create_directories(at("folder.json") / "x");
  fs::create_directories(at("other.json") / "y");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(files.writeAtomic(at("folder.json"), "{}"));
  EXPECT_FALSE(files.writeAtomic(at("other.json"), "{}"));
  const std::string err = testing::internal::GetCapturedStderr();
  // Only the first failed target is named: the second failure adds nothing to standard error, and
  // the tap gets one line for the two.
  EXPECT_EQ(err, "plantivo: the player's progress can't be saved in " + at("folder.json").string() +
                     " (a folder that is not empty is in its place)\n");
  EXPECT_EQ(lines.size(), 1u);  // the warning reaches the tap; the muted log lines do not
  log.setMuted(false);
  // With the log unmuted, the same failure shows up as an ordinary log line even though the
  // warning was already given.
  EXPECT_FALSE(files.writeAtomic(at("folder.json"), "{}"));
  EXPECT_NE(lines.back().find("cannot write"), std::string::npos);
  // A failed write must clean up after itself and leave no temporary behind.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("folder.json.tmp"), std::string::npos) << entry.path();
  EXPECT_TRUE(fs::is_directory(at("folder.json") / "x"));
}

TEST_F(FilesTest, AUniqueTemporaryLeavesAnotherWritersTemporaryAlone) {
  std::ofstream(at("tree.json.tmp")) << "another run, half way";
  // The ordinary mode would reuse "tree.json.tmp", as the test above shows. The unique mode picks
  // a name of its own, so two runs can write the same target without mixing their halves.
  EXPECT_TRUE(files.writeAtomic(at("tree.json"), "mine", engine::Files::Temporary::Unique));
  EXPECT_EQ(engine::Files::read(at("tree.json")), "mine");
  EXPECT_EQ(engine::Files::read(at("tree.json.tmp")), "another run, half way");
  // Two entries are the finished file and the other writer's temporary; the unique temporary is
  // gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, InPlaceWritesTakeRegularFilesOnly) {
  std::ofstream(at("elsewhere")) << "keep";
  fs::create_symlink(at("elsewhere"), at("link.png"));
  fs::create_symlink(at("absent"), at("dangling.png"));  // would make "absent" through the link
  ASSERT_EQ(::mkfifo(at("fifo.png").c_str(), 0644), 0);
  fs::create_directory(at("dir.png"));
  std::string why;
  // Links are refused whether or not their target exists, and neither target may be touched or
  // created.
  for (const char* name : {"link.png", "dangling.png", "fifo.png", "dir.png"}) {
    EXPECT_FALSE(engine::Files::writeRegular(at(name), "png", &why)) << name;
    EXPECT_EQ(why, "not a regular file") << name;
  }
  EXPECT_EQ(engine::Files::read(at("elsewhere")), "keep");
  EXPECT_FALSE(fs::exists(at("absent")));

  // The old content is longer than the new, so a write that didn't shorten the file would leave
  // its tail behind "new".
  std::ofstream(at("old.png")) << "a longer picture from before";
  EXPECT_TRUE(engine::Files::writeRegular(at("old.png"), "new"));
  EXPECT_EQ(engine::Files::read(at("old.png")), "new");
  // The folder "sub" doesn't exist yet; the writer makes it.
  EXPECT_TRUE(engine::Files::writeRegular(at("sub") / "new.png", "made"));
  EXPECT_EQ(engine::Files::read(at("sub") / "new.png"), "made");
}

TEST(DocumentsDirectory, OneThatCantBeWrittenIsSaidOnceAtStart) {
  TempDir dir;
  std::ofstream(dir.path() / "a file") << "not a folder";
  // None of these can become a folder: a device, an ordinary file, and a path that leads through
  // an ordinary file.
  std::vector<fs::path> unwritable = {"/dev/null", dir.path() / "a file", dir.path() / "a file" / "docs"};
  if (::geteuid() != 0) {  // a read-only folder stops everyone but root
    fs::create_directory(dir.path() / "read-only");
    fs::permissions(dir.path() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    unwritable.push_back(dir.path() / "read-only");
  }
  for (const auto& documents : unwritable) {
    engine::Log log;
    log.setMuted(true);
    // The capture starts before Files is built, since the constructor is where the directory is
    // first tried.
    testing::internal::CaptureStderr();
    engine::Files files(documents, dir.path(), log);
    // Two failed writes follow, yet the captured text must still be the one line about the
    // directory.
    EXPECT_FALSE(files.writeAtomic(files.documentPath("orvanta-01.json"), "{\"M.score\": 6}"));
    EXPECT_FALSE(files.writeAtomic(files.documentPath("session.dat"), "{}"));
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. What stands in the brackets depends on the case and isn't compared.
    EXPECT_EQ(err.rfind("plantivo: the player's progress can't be saved in " + documents.string() + " (", 0),
              0u)
        << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // one line
  }
  engine::Log log;
  testing::internal::CaptureStderr();
  // A directory that doesn't exist yet is no fault: it is made, and nothing is printed.
  engine::Files fine(dir.path() / "docs", dir.path(), log);
  EXPECT_TRUE(fine.writeAtomic(fine.documentPath("session.dat"), "{}"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FilesTest, TheDocumentsDirectoryIsAbsolute) {
  const auto cwd = fs::current_path();
  fs::current_path(dir.path());
  engine::Files relative("docs/./player", "pack", log);
  // The working directory is put back before the checks, so the path must have been resolved when
  // Files was built. The "." step is removed from it as well.
  fs::current_path(cwd);
  EXPECT_TRUE(relative.documents().is_absolute());
  EXPECT_EQ(relative.documents(), dir.path() / "docs" / "player");
  EXPECT_TRUE(fs::is_directory(dir.path() / "docs" / "player"));
}

TEST(FileNames, OnlySeparatorsDotsAndControlCharactersAreRefused) {
  // Three dots are an ordinary name; only "." and ".." have a meaning as paths. Bytes above 0x7F,
  // as in UTF-8 names, pass too.
  for (const char* good : {"icon.png", "icon@2x.png", ".hidden", "a b+c~(1).png", "caf\xC3\xA9.png", "..."})
    EXPECT_TRUE(engine::Files::isSingleName(good)) << good;
  // The length of 5 keeps the zero byte inside the string; without it the name would end at "nul"
  // and be accepted.
  for (const std::string& bad :
       {std::string(""), std::string("."), std::string(".."), std::string("a/b"), std::string("a\\b"),
        std::string("/abs"), std::string("tab\there"), std::string("nul\0x", 5), std::string("del\x7f")})
    EXPECT_FALSE(engine::Files::isSingleName(bad)) << bad;
}

// Builds arrays inside each other: a depth of 2 gives [[]].
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(OutsideJson, DocumentsNestedBeyondTheLimitAreRefusedWithoutBuildingThem) {
  // The limit itself is still allowed; one level more is refused.
  ASSERT_TRUE(engine::parse_json(nested(engine::kMaxJsonDepth)));
  EXPECT_FALSE(engine::parse_json(nested(engine::kMaxJsonDepth + 1)));
  // Deep enough to overflow the stack in a recursive copy or dump, had it been built.
  EXPECT_FALSE(engine::parse_json(nested(100'000)));
  // The same depth built from objects, so the limit can't count arrays alone.
  std::string objects;
  for (int i = 0; i < 100'000; ++i) objects += R"({"a":)";
  objects += "1" + std::string(100'000, '}');
  EXPECT_FALSE(engine::parse_json(objects));
  // Text that breaks off gives the same empty result as text that is nested too deeply.
  EXPECT_FALSE(engine::parse_json(R"({"a": )"));
  EXPECT_EQ(engine::parse_json(R"({"a": [1, {"b": 2}]})"), (nlohmann::json{{"a", {1, {{"b", 2}}}}}));
}

TEST_F(FilesTest, PngSizesComeFromTheHeaderAndHugeOnesAreNotDecodable) {
  // The signature, an IHDR chunk of that size, then `rest` (an IEND chunk by default).
  auto png = [&](const char* name, std::uint32_t w, std::uint32_t h,
                 const std::string& rest = std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first, so a width of 300 is written as 00 00 01 2C.
    for (std::uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    // The nine zeros stand for the five remaining IHDR bytes and its four checksum bytes. The
    // stream is a temporary, so the file is closed before its path is returned.
    std::ofstream(at(name), std::ios::binary) << bytes << std::string(9, '\0') << rest;
    return at(name);
  };
  EXPECT_EQ(engine::png_size(png("small.png", 300, 200)), (std::pair<int, int>{300, 200}));
  EXPECT_TRUE(engine::is_decodable_png(at("small.png")));
  // 4096 on a side is the largest size accepted.
  EXPECT_TRUE(engine::is_decodable_png(png("edge.png", 4096, 4096)));
  EXPECT_FALSE(engine::is_decodable_png(png("huge.png", 16000, 16000)));
  // The limit holds for each side, not for the area: this picture has few pixels but is one row
  // too tall.
  EXPECT_FALSE(engine::is_decodable_png(png("tall.png", 10, 4097)));
  // Cut short: without IEND, or with a chunk longer than the rest of the file.
  EXPECT_FALSE(engine::is_decodable_png(png("no_end.png", 11, 11, "")));
  EXPECT_FALSE(engine::is_decodable_png(png("cut.png", 11, 11, std::string("\0\0\x02\x06bKGD\0\xff", 10))));
  // At 36 bytes the text is longer than the 24 that reach to the end of the height field, so it is
  // refused for its content, not for its length.
  std::ofstream(at("text.png")) << "this is not a png at all, not at all";
  EXPECT_FALSE(engine::png_size(at("text.png")));
}

}  // namespace
