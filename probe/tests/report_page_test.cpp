// report_page_test.cpp - the pieces of the HTML report that no browser checks: the hash
// in its policy, the base64 of the corrected list, and the escaping of list text.
#include <gtest/gtest.h>

#include <string>

#include "report/base64.h"
#include "report/html_text.h"
#include "report/page_assets.h"
#include "report/report_page.h"
#include "report/sha256.h"

namespace quorvel::probe::report {
namespace {

std::string Hex(const std::array<uint8_t, 32> &digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t byte : digest) out += {kDigits[byte >> 4], kDigits[byte & 15]};
  return out;
}

// The published test vectors, and lengths around the padding's block boundary (55, 56,
// 63, 64 bytes), where a one-block and a two-block tail part.
TEST(ReportSha256, MatchesKnownDigests) {
  EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Hex(Sha256(std::string(55, 'a'))), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  EXPECT_EQ(Hex(Sha256(std::string(56, 'a'))), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
  EXPECT_EQ(Hex(Sha256(std::string(64, 'a'))), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
  EXPECT_EQ(Hex(Sha256(std::string(1000000, 'a'))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(ReportBase64, SameWhateverTheBlocks) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
  EXPECT_EQ(Base64(std::string("\xFF\x00\xFE", 3)), "/wD+");
  // The page writes the list a block at a time: any cut gives the same text.
  const std::string bytes = "The quick brown fox \x00\xFF\x80 jumps over the lazy dog.";
  const std::string whole = Base64(bytes);
  for (size_t cut1 = 0; cut1 <= bytes.size(); ++cut1) {
    for (size_t cut2 = cut1; cut2 <= bytes.size(); cut2 += 3) {
      std::string out;
      Base64Writer writer;
      writer.Add(std::string_view(bytes).substr(0, cut1), &out);
      writer.Add(std::string_view(bytes).substr(cut1, cut2 - cut1), &out);
      writer.Add(std::string_view(bytes).substr(cut2), &out);
      writer.Finish(&out);
      ASSERT_EQ(out, whole) << cut1 << " " << cut2;
    }
  }
}

TEST(ReportHtmlText, ListTextIsNeverMarkup) {
  struct Case {
    std::string in, text, attribute;
  };
  const Case cases[] = {
      {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;", "&lt;script&gt;x&lt;/script&gt;"},
      {"\"><img onerror=a>", "&quot;&gt;&lt;img onerror=a&gt;", "&quot;&gt;&lt;img onerror=a&gt;"},
      {"a'b&c", "a&#39;b&amp;c", "a&#39;b&amp;c"},
      // A NUL, a CR and a bidi override: escapes to read, the exact value to keep.
      {std::string("a\0b", 3), "a\\x00b", "a&#65533;b"},
      {"a\r\nb", "a\\r\\nb", "a&#13;&#10;b"},
      {"\xE2\x80\xAE" "evil", "\\u202Eevil", "\xE2\x80\xAE" "evil"},
      // Bytes that are no UTF-8: U+FFFD, never a byte that could start a sequence.
      {"\xFF<", "\xEF\xBF\xBD&lt;", "\xEF\xBF\xBD&lt;"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(HtmlText(c.in), c.text) << c.in;
    EXPECT_EQ(HtmlAttribute(c.in), c.attribute) << c.in;
  }
}

TEST(ReportAssets, PolicyNamesTheOwnScriptAndStyleOnly) {
  const std::string &policy = ContentSecurityPolicy();
  EXPECT_EQ(policy.rfind("default-src 'none'; ", 0), 0u);
  const auto digest = Sha256(PageScript());
  const std::string hash = Base64(std::string_view(reinterpret_cast<const char *>(digest.data()), digest.size()));
  EXPECT_NE(policy.find("script-src 'sha256-" + hash + "'"), std::string::npos);
  // Neither may hold what would end its element early.
  EXPECT_EQ(PageScript().find("</"), std::string::npos);
  EXPECT_EQ(PageStyle().find("</"), std::string::npos);
}

// An entry as the page shows it: the mistake's characters marked by the diagnostic's
// columns (counted in characters, a kanji one), and nothing of the list left as markup.
TEST(ReportArticle, MarksTheColumnsAndEscapesEverything) {
  Article article;
  article.id = "entry-7";
  article.heading = "Entry <b>";
  lint::Diagnostic d;
  d.line = 3;
  d.check = lint::Check::kDateForm;
  d.message = "IM1CRC \"<i>\" is no date";
  d.column = 11;  // after "  <IM1CRC>"
  d.endLine = 3;
  d.endColumn = 16;
  article.diagnostics = {d};
  SourceLine line;
  line.number = 3;
  line.text = "  <IM1CRC>平成9年5月</IM1CRC>";
  line.hit = true;
  line.markFrom = d.column;
  line.markTo = d.endColumn;
  line.anchor = "entry-7-L3";
  article.source = {line};
  const std::string html = ArticleHtml(article);
  EXPECT_NE(html.find("<mark>平成9年5</mark>"), std::string::npos) << html;
  EXPECT_NE(html.find("data-code=\"date-form\" data-line=\"3\""), std::string::npos);
  EXPECT_NE(html.find("href=\"#entry-7-L3\""), std::string::npos);
  EXPECT_NE(html.find("id=\"entry-7-L3\""), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  EXPECT_EQ(html.find("<IM1CRC>"), std::string::npos);
}

}  // namespace
}  // namespace quorvel::probe::report
