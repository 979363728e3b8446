// The standard security handler on files encrypted by qpdf, a reference tool from Debian.

#include "pdfreader/pdf_reader_api.h"

#include "tests/pdfreader/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pdfreader {
namespace {

using namespace testing_support;

class Encrypted : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HaveTool("qpdf")) << "qpdf is missing: run scripts/install-deps.sh"; }

  // Three pages; page 1 carries a text string that is encrypted in the file.
  std::string Plain() {
    PdfBuilder pdf;
    pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Custom (secret text) >>");
    pdf.Add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    pdf.Add(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    pdf.Add(6, StreamBody("", "BT /F1 12 Tf 72 712 Td (Hello) Tj ET"));
    return pdf.Build("/Root 1 0 R");
  }

  // qpdf's encryption of the plain file with the given arguments.
  std::filesystem::path Encrypt(const std::string& name, const std::string& arguments) {
    const auto in = dir / "plain.pdf";
    if (!std::filesystem::exists(in)) WriteFile(in, Plain());
    const auto out = dir / name;
    const CommandResult result =
        RunCommand("qpdf --allow-weak-crypto " + arguments + " " + Quote(in) + " " + Quote(out) + " 2>&1");
    EXPECT_EQ(result.Status, 0) << result.Output;
    return out;
  }

  TempDir dir;
};

// The document as the API's load reads it, before the API decides whether it can be shown.
bool LoadDocument(TPDFDocument& document, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return document.ReadDocument(in);
}

// The string on page 1 as the reader holds it after selecting the page.
std::string CustomText(TiSEDRovudODE& reader) {
  EXPECT_EQ(reader.SelectPage(1), 1);
  const TPDFDictionary* page = reader.SelectedDocument()->PageTree->Page();
  const auto* custom = page != nullptr ? As<TPDFString>(page->GetItem("Custom", true)) : nullptr;
  return custom != nullptr ? custom->GetString() : "<none>";
}

TEST_F(Encrypted, EmptyUserPasswordIsAccepted) {
  const struct {
    const char* name;
    const char* arguments;
    std::size_t keyLength;
    std::int32_t r;
  } cases[] = {
      {"r2.pdf", "--encrypt '' owner 40 --", 5, 2},
      {"r3.pdf", "--encrypt '' owner 128 --use-aes=n --", 16, 3},
      {"r3-objstm.pdf", "--object-streams=generate --encrypt '' owner 128 --use-aes=n --", 16, 3},
  };
  for (const auto& c : cases) {
    TiSEDRovudODE reader;
    ASSERT_EQ(reader.LoadFromFile(Encrypt(c.name, c.arguments)), 1) << c.name;
    TPDFDocument& document = *reader.SelectedDocument();
    EXPECT_EQ(document.EncryptionState(), 1);
    EXPECT_EQ(document.R, c.r);
    EXPECT_EQ(document.AcceptedPassword, "!") << c.name;
    EXPECT_EQ(document.DocumentKey.size(), c.keyLength);
    EXPECT_EQ(document.ObjectKey(7, 0).size(), std::min<std::size_t>(c.keyLength + 5, 16));
    EXPECT_EQ(reader.PageCount(), 3) << c.name;
    EXPECT_EQ(CustomText(reader), "secret text") << c.name;
  }
}

TEST_F(Encrypted, UserAndOwnerPasswords) {
  for (const char* bits : {"40", "128 --use-aes=n"}) {
    const auto path = Encrypt("user.pdf", std::string("--encrypt user owner ") + bits + " --");
    TPDFDocument document;
    ASSERT_TRUE(LoadDocument(document, path));
    // The empty password does not open it; the page tree still counts from plain numbers.
    EXPECT_EQ(document.AcceptedPassword, "") << bits;
    EXPECT_EQ(document.PageTree->PageTreeCount(), 3);
    EXPECT_FALSE(document.CheckUserPassword("wrong"));
    EXPECT_TRUE(document.CheckUserPassword("user")) << bits;
    const std::string userKey = document.ComputedKey;
    EXPECT_FALSE(document.CheckUserPassword("owner"));
    EXPECT_TRUE(document.CheckOwnerPassword("owner")) << bits;
    document.TryPassword("owner");
    EXPECT_EQ(document.AcceptedPassword, "!owner");
    EXPECT_EQ(document.DocumentKey, userKey);  // the owner path gives the user's key
  }
}

// Encryption the reader does not decrypt, opened by the empty user password: the page tree is
// plain, so the file loads (the renderer may open it).
TEST_F(Encrypted, UnsupportedEncryptionStillLoads) {
  const struct {
    const char* name;
    const char* arguments;
  } cases[] = {
      {"aes.pdf", "--encrypt '' owner 128 --use-aes=y --"},
      {"rc4-v4.pdf", "--encrypt '' owner 128 --use-aes=n --force-V4 --"},
      {"aes-clear-metadata.pdf", "--encrypt '' owner 128 --use-aes=y --cleartext-metadata --"},
      {"aes256.pdf", "--encrypt '' owner 256 --"},
      {"aes256-r5.pdf", "--encrypt '' owner 256 --force-R5 --"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TiSEDRovudODE reader;
    ASSERT_EQ(reader.LoadFromFile(Encrypt(c.name, c.arguments)), 1);
    EXPECT_EQ(reader.SelectedDocument()->EncryptionState(), 2);
    EXPECT_EQ(reader.SelectedDocument()->AcceptedPassword, "");
    EXPECT_EQ(reader.PageCount(), 3);
  }
}

TEST_F(Encrypted, LoadsThatCannotBeShownTellWhy) {
  const struct {
    const char* name;
    const char* arguments;
    std::int32_t error;
  } cases[] = {
      {"user40.pdf", "--encrypt user owner 40 --", pdfLoadPasswordNeeded},
      {"user128.pdf", "--encrypt user owner 128 --use-aes=n --", pdfLoadPasswordNeeded},
      {"aes-objstm.pdf", "--object-streams=generate --encrypt '' owner 128 --use-aes=y --",
       pdfLoadUnsupportedEncryption},
      {"aes256-objstm.pdf", "--object-streams=generate --encrypt '' owner 256 --", pdfLoadUnsupportedEncryption},
      // Every encryption the reader can test the empty password of tells that it needs one,
      // also where the page tree could be read without it.
      {"aes256-objstm-user.pdf", "--object-streams=generate --encrypt user owner 256 --", pdfLoadPasswordNeeded},
      {"aes256-user.pdf", "--encrypt user owner 256 --", pdfLoadPasswordNeeded},
      {"aes256-r5-user.pdf", "--encrypt user owner 256 --force-R5 --", pdfLoadPasswordNeeded},
      {"aes128-user.pdf", "--encrypt user owner 128 --use-aes=y --", pdfLoadPasswordNeeded},
      {"aes128-clear-metadata-user.pdf", "--encrypt user owner 128 --use-aes=y --cleartext-metadata --",
       pdfLoadPasswordNeeded},
      {"rc4-v4-user.pdf", "--encrypt user owner 128 --use-aes=n --force-V4 --", pdfLoadPasswordNeeded},
  };
  for (const auto& c : cases) {
    TiSEDRovudODE reader;
    EXPECT_EQ(reader.LoadFromFile(Encrypt(c.name, c.arguments)), 0) << c.name;
    EXPECT_EQ(reader.LastErrorCode(), c.error) << c.name;
    EXPECT_EQ(reader.PageCount(), 1) << c.name;
  }
}

// An encryption dictionary whose /V names none of the standard's handlers is a method the reader
// does not know, whatever its /R says: it never asks for a password. A plain page tree still
// counts; one it cannot read makes the encryption unsupported.
TEST_F(Encrypted, UnknownHandlersAskForNoPassword) {
  const struct {
    const char* name;
    const char* arguments;
    const char* version;  // as qpdf writes it, replaced by /V 99 in place
    std::int32_t error;
    std::int32_t pages;
  } cases[] = {
      {"v99-r6.pdf", "--encrypt user owner 256 --", "> /V 5 >>", pdfLoadOk, 3},
      {"v99-r4.pdf", "--encrypt user owner 128 --use-aes=y --", "> /V 4 >>", pdfLoadOk, 3},
      {"v99-r6-objstm.pdf", "--object-streams=generate --encrypt user owner 256 --", "> /V 5 >>",
       pdfLoadUnsupportedEncryption, 1},
      {"v99-r4-objstm.pdf", "--object-streams=generate --encrypt user owner 128 --use-aes=n --force-V4 --", "> /V 4 >>",
       pdfLoadUnsupportedEncryption, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = ReadFile(Encrypt(c.name, c.arguments));
    const std::size_t at = text.find(c.version);
    ASSERT_NE(at, std::string::npos);
    // The same length, so every offset of the file stays right.
    text.replace(at, std::strlen(c.version), ">/V 99 >>");
    WriteFile(dir / c.name, text);
    TiSEDRovudODE reader;
    EXPECT_EQ(reader.LoadFromFile(dir / c.name), c.error == pdfLoadOk ? 1 : 0);
    EXPECT_EQ(reader.LastErrorCode(), c.error);
    EXPECT_EQ(reader.PageCount(), c.pages);
  }
}

TEST_F(Encrypted, MissingIdAcceptsNoPassword) {
  std::string text = RunCommand("cat " + Quote(Encrypt("r2.pdf", "--encrypt '' owner 40 --"))).Output;
  // Blank out /ID in the trailer, keeping every offset.
  const std::size_t id = text.rfind("/ID");
  ASSERT_NE(id, std::string::npos);
  const std::size_t end = text.find(']', id);
  text.replace(id, end - id + 1, std::string(end - id + 1, ' '));
  WriteFile(dir / "no-id.pdf", text);
  TPDFDocument document;
  ASSERT_TRUE(LoadDocument(document, dir / "no-id.pdf"));
  EXPECT_EQ(document.AcceptedPassword, "");
  EXPECT_NE(As<TPDFArray>(document.Trailer->GetItem("ID", false)), nullptr);
  TiSEDRovudODE reader;
  EXPECT_EQ(reader.LoadFromFile(dir / "no-id.pdf"), 0);
  EXPECT_EQ(reader.LastErrorCode(), pdfLoadPasswordNeeded);
}

TEST(SecurityHandler, PlainDocumentsAcceptOnlyTheEmptyPassword) {
  TPDFDocument document;
  EXPECT_EQ(document.EncryptionState(), 0);
  EXPECT_TRUE(document.CheckUserPassword(""));
  EXPECT_FALSE(document.CheckUserPassword("x"));
  document.TryPassword("");
  EXPECT_EQ(document.AcceptedPassword, "!");
  EXPECT_TRUE(document.DocumentKey.empty());
}

TEST(SecurityHandler, ReferenceCyclesAndChainsEnd) {
  TPDFDocument document;
  document.DocumentKey = "12345";
  // Objects 1..n each refer to the next, and the last back to the first.
  const int n = 50000;
  std::vector<TPDFIndObj*> entries;
  for (int i = 1; i <= n; ++i) entries.push_back(document.AddIndObj(document.Store->NewArray()));
  for (int i = 0; i < n; ++i) {
    auto* array = As<TPDFArray>(entries[static_cast<std::size_t>(i)]->Object);
    array->AddItem(document.Store->NewIndRef((i + 1) % n + 1, 0));
    array->AddItem(document.Store->NewString("abc", TPDFString::Literal));
  }
  document.DecryptReferenced(1, 0);
  for (TPDFIndObj* entry : entries) EXPECT_TRUE(entry->DecryptedFlag);
  const auto* first = As<TPDFString>(As<TPDFArray>(entries[0]->Object)->ItemAt(1));
  EXPECT_NE(first->GetString(), "abc");
  document.DecryptReferenced(1, 0);  // every object is decrypted once only
  EXPECT_EQ(document.ObjectKey(1, 0).size(), 10u);
}

}  // namespace
}  // namespace pdfreader
