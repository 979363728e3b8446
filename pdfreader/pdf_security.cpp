// The standard security handler: RC4 with keys derived by MD5 (V 1 and 2, R 2 and 3), read to
// open old encrypted files. Objects are decrypted in place, once each.

#include "pdfreader/pdf_document.h"

#include "pdfreader/pdf_empty_password.h"
#include "pdfreader/pdf_extra.h"
#include "pdfreader/pdf_md5.h"
#include "pdfreader/pdf_password_padding.h"
#include "pdfreader/pdf_rc4.h"

#include <vector>

namespace pdfreader {
namespace {

constexpr std::uint32_t kPermissionBits[8] = {4, 8, 16, 32, 256, 512, 1024, 2048};

std::string Pad(const std::string& s) { return (s.substr(0, 32) + kPasswordPadding).substr(0, 32); }

std::string Md5(const std::string& s) { return MD5ToBytes(MD5String(s)); }

std::string XorKey(const std::string& key, unsigned value) {
  std::string out = key;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ value);
  return out;
}

std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

void TPDFDocument::ReadEncryptDict() {
  KeyLength = R = V = P = 0;
  O.clear();
  U.clear();
  EncryptionRead = true;
  Encrypted = false;
  if (Trailer == nullptr) return;
  TPDFObject* value = Trailer->GetItem("Encrypt", false);
  Encrypted = value != nullptr;
  if (auto* reference = As<TPDFIndRef>(value)) value = reference->Resolve();
  const auto* dict = As<TPDFDictionary>(value);
  if (dict == nullptr) return;
  auto integer = [dict](const char* key) -> std::int32_t {
    const auto* number = As<TPDFNumeric>(dict->GetItem(key, false));
    return number != nullptr ? LowInt32(number->GetInt()) : 0;
  };
  auto bytes = [dict](const char* key) -> std::string {
    const auto* string = As<TPDFString>(dict->GetItem(key, false));
    return string != nullptr ? string->GetString() : std::string();
  };
  const auto* filterName = As<TPDFName>(dict->GetItem("Filter", false));
  const std::string filter = filterName != nullptr ? filterName->Text() : std::string();
  const std::int32_t v = integer("V");
  const std::int32_t r = integer("R");
  const std::int32_t length = integer("Length");
  if (filter == "Standard" && (v == 1 || v == 2) && (r == 2 || r == 3)) {
    R = r;
    V = v;
    // Both are 32 bytes in these revisions; the password tests read them whole several times
    // (RC4 twenty times over O), so bytes beyond those are not taken.
    O = bytes("O").substr(0, 32);
    U = bytes("U").substr(0, 32);
    P = integer("P");
    KeyLength = 40;
    if (V == 2) KeyLength = length;
  }
}

bool TPDFDocument::NewerHandlerNeedsPassword() {
  if (EncryptionState() != 2) return false;
  auto* dict = As<TPDFDictionary>(Trailer->GetItem("Encrypt", true));
  if (dict == nullptr) return false;
  const auto* filter = As<TPDFName>(dict->GetItem("Filter", true));
  const auto* r = As<TPDFNumeric>(dict->GetItem("R", true));
  if (filter == nullptr || filter->Text() != "Standard" || r == nullptr) return false;
  // A /V that names none of the standard's handlers (1, 2, 4 and 5) is a method this reader does
  // not know: it cannot tell whether a password would open the file, so it asks for none.
  const auto* v = As<TPDFNumeric>(dict->GetItem("V", true));
  const std::int64_t version = v != nullptr ? v->GetInt() : 0;
  if (version != 1 && version != 2 && version != 4 && version != 5) return false;
  TStandardHandlerValues values;
  values.R = LowInt32(r->GetInt());
  if (values.R < 4 || values.R > 6) return false;
  auto bytes = [dict](const char* key) {
    const auto* string = As<TPDFString>(dict->GetItem(key, true));
    return string != nullptr ? string->GetString() : std::string();
  };
  values.O = bytes("O");
  values.U = bytes("U");
  const auto* p = As<TPDFNumeric>(dict->GetItem("P", true));
  values.P = p != nullptr ? LowInt32(p->GetInt()) : 0;
  const auto* metadata = As<TPDFBoolean>(dict->GetItem("EncryptMetadata", true));
  values.EncryptMetadata = metadata == nullptr || metadata->GetBool();
  values.DocumentId = DocumentIdBytes();
  return !EmptyUserPasswordOpens(values);
}

int TPDFDocument::EncryptionState() {
  if (!EncryptionRead) ReadEncryptDict();
  if (!Encrypted) return 0;
  return V != 0 ? 1 : 2;
}

void TPDFDocument::DecodePermissions(std::int32_t p) {
  const auto bits = static_cast<std::uint32_t>(p);
  PermissionWord = bits;
  Permission16Bit = (bits >> 16) == 0;
  PermissionBytes[0] = PermissionBytes[1] = 0;
  for (int i = 0; i < 8; ++i)
    if (bits & kPermissionBits[i]) PermissionBytes[i / 4] |= static_cast<std::uint8_t>(1u << (i % 4));
}

TPDFArray* TPDFDocument::GetDocumentID() {
  if (Trailer == nullptr) Trailer = Store->NewDictionary();
  if (auto* id = As<TPDFArray>(Trailer->GetItem("ID", false))) return id;
  Trailer->DeleteKey("ID");
  TPDFString* value = Store->NewString(Md5(NowDayCountText()), TPDFString::Hexadecimal);
  TPDFArray* id = Store->NewArrayOf({value, value});
  Trailer->SetItem("ID", id);
  return id;
}

std::string TPDFDocument::DocumentIdBytes() {
  // An /ID whose first item is not a string contributes no bytes.
  const auto* first = As<TPDFString>(GetDocumentID()->ItemAt(0));
  return first != nullptr ? first->GetString() : std::string();
}

void TPDFDocument::ComputeKeys() {
  const std::size_t n = LongKeyMode ? 16 : 5;
  ComputedKey.clear();
  // The permission word from the recorded permission bits.
  std::uint32_t word = 0xFFFFFFFCu;
  for (int i = 0; i < 8; ++i) {
    if (i >= 4 && !LongKeyMode) break;
    if ((PermissionBytes[i / 4] & (1u << (i % 4))) == 0) word &= ~kPermissionBits[i];
  }
  PermissionWord = word;
  // The owner key, and O made with it, when no O is given.
  if (OWork.empty()) {
    std::string k = Md5(Pad(OwnerPassword.empty() ? UserPassword : OwnerPassword));
    if (LongKeyMode)
      for (int i = 0; i < 50; ++i) k = Md5(k);
    const std::string ownerKey = k.substr(0, n);
    if (UWork.empty())
      UWork = UserPassword;
    else
      ComputedKey = ownerKey;
    OWork = RC4Crypt(ownerKey, Pad(UWork));
    if (LongKeyMode)
      for (unsigned i = 1; i <= 19; ++i) OWork = RC4Crypt(XorKey(ownerKey, i), OWork);
  }
  // The permission word as it is hashed: cut to 16 bits when the recorded permissions had no
  // upper bits, and the file's own /P whenever it has one.
  if (Permission16Bit) PermissionWord &= 0xFFFFu;
  if (P != 0) PermissionWord = static_cast<std::uint32_t>(P);
  // The document key.
  const std::string id = DocumentIdBytes();
  std::string k = Md5(Pad(UserPassword) + OWork + LittleEndian(PermissionWord, 4) + id);
  if (LongKeyMode)
    for (int i = 0; i < 50; ++i) k = Md5(k);
  const std::string key = k.substr(0, n);
  if (ComputedKey.empty()) ComputedKey = key;
  // U as this key makes it.
  if (LongKeyMode) {
    UWork = RC4Crypt(key, Md5(kPasswordPadding + id));
    for (unsigned i = 1; i <= 19; ++i) UWork = RC4Crypt(XorKey(key, i), UWork);
    UWork += std::string(16, '\0');
  } else {
    UWork = RC4Crypt(key, kPasswordPadding);
  }
}

namespace {
bool SameU(const std::string& computed, const std::string& stored, bool longKey) {
  if (!longKey) return computed == stored;
  return stored.size() >= 16 && computed.size() >= 16 && computed.compare(0, 16, stored, 0, 16) == 0;
}
}  // namespace

bool TPDFDocument::CheckUserPassword(const std::string& password) {
  if (EncryptionState() == 0) return password.empty();
  DecodePermissions(P);
  LongKeyMode = KeyLength != 40;
  UserPassword = password;
  OwnerPassword.clear();
  OWork = O;
  UWork.clear();
  ComputeKeys();
  return SameU(UWork, U, LongKeyMode);
}

bool TPDFDocument::CheckOwnerPassword(const std::string& password) {
  if (EncryptionState() == 0) return password.empty();
  DecodePermissions(P);
  LongKeyMode = KeyLength != 40;
  OwnerPassword = UserPassword = password;
  OWork.clear();
  UWork = U;
  ComputeKeys();
  std::string candidate = password;
  if (R == 2) {
    candidate = RC4Crypt(ComputedKey, O);
  } else if (R == 3) {
    candidate = O;
    for (int v = 19; v >= 0; --v) candidate = RC4Crypt(XorKey(ComputedKey, static_cast<unsigned>(v)), candidate);
  }
  UserPassword = candidate;
  OWork = O;
  UWork.clear();
  ComputeKeys();
  return SameU(UWork, U, LongKeyMode);
}

void TPDFDocument::TryPassword(const std::string& password) {
  if (CheckUserPassword(password) || CheckOwnerPassword(password)) {
    AcceptedPassword = "!" + password;
    DocumentKey = ComputedKey;
  } else {
    AcceptedPassword.clear();
  }
}

std::string TPDFDocument::ObjectKey(std::int32_t number, std::int32_t generation) const {
  const std::string digest = Md5(DocumentKey + LittleEndian(static_cast<std::uint32_t>(number), 3) +
                                 LittleEndian(static_cast<std::uint32_t>(generation), 2));
  return digest.substr(0, std::min<std::size_t>(DocumentKey.size() + 5, 16));
}

namespace {

// Puts the values of a dictionary or the items of an array on a walk's stack, first item on
// top; false for any other object.
bool PushContainerItems(TPDFObject* object, std::vector<TPDFObject*>& pending) {
  if (auto* dict = As<TPDFDictionary>(object)) {
    for (int i = dict->EntryCount() - 1; i >= 0; --i) pending.push_back(dict->EntryAt(i).Value);
    return true;
  }
  if (auto* array = As<TPDFArray>(object)) {
    for (int i = array->ItemCount() - 1; i >= 0; --i) pending.push_back(array->ItemAt(i));
    return true;
  }
  return false;
}

}  // namespace

void TPDFDocument::DecryptObject(const std::string& key, TPDFObject* object) {
  // Direct objects only (references are not followed); an explicit stack keeps deep nesting
  // off the call stack.
  std::vector<TPDFObject*> pending{object};
  while (!pending.empty()) {
    TPDFObject* current = pending.back();
    pending.pop_back();
    if (PushContainerItems(current, pending)) continue;
    if (auto* string = As<TPDFString>(current)) {
      string->SetString(RC4Crypt(key, string->GetString()));
    } else if (auto* stream = As<TPDFStream>(current)) {
      stream->SetData(RC4Crypt(key, stream->GetData()));
      pending.push_back(stream->Dictionary());
    }
  }
}

void TPDFIndObj::DecryptIndObj() {
  TPDFObject* object = GetIndObject();
  if (DecryptedFlag) return;
  DecryptedFlag = true;
  if (object != nullptr) FDocument->DecryptObject(FDocument->ObjectKey(ObjectNumber, Generation), object);
}

void TPDFDocument::DecryptReferenced(std::int32_t number, std::int32_t generation) {
  TPDFIndObj* entry = FindIndObj(number, generation);
  if (entry == nullptr || entry->DecryptedFlag) return;
  entry->DecryptIndObj();
  WalkReferences(entry->Object);
}

void TPDFDocument::WalkReferences(TPDFObject* object) {
  // Every object reachable through dictionaries, arrays and references, without recursion: a
  // long chain of references must not exhaust the stack. Streams are not walked, and an
  // object's flag is set before its parts are, so cycles end.
  std::vector<TPDFObject*> pending{object};
  while (!pending.empty()) {
    TPDFObject* current = pending.back();
    pending.pop_back();
    if (PushContainerItems(current, pending)) continue;
    if (auto* reference = As<TPDFIndRef>(current)) {
      TPDFIndObj* entry = FindIndObj(reference->RefNumber(), reference->RefGeneration());
      if (entry == nullptr || entry->DecryptedFlag) continue;
      entry->DecryptIndObj();
      pending.push_back(entry->Object);
    }
  }
}

}  // namespace pdfreader
