#pragma once

// Whether the empty user password opens a file of the newer standard security handlers (AES
// and revisions 4 to 6), whose content this reader does not decrypt: a file it does not open
// is told to need a password instead of being handed on as readable.

#include <cstdint>
#include <string>

namespace pdfreader {

struct TStandardHandlerValues {
  std::int32_t R = 0;
  std::string O;
  std::string U;
  std::int32_t P = 0;
  std::string DocumentId;  // the first item of the trailer's /ID
  bool EncryptMetadata = true;
};

// True or false for revisions 4, 5 and 6; revisions 2 and 3 are the reader's own handler's.
// Revision 4 derives its 16-byte key by MD5 and checks U by RC4; revision 5 checks U by
// SHA-256, revision 6 by the hash that mixes SHA-2 and AES rounds.
bool EmptyUserPasswordOpens(const TStandardHandlerValues& values);

}  // namespace pdfreader
