/*
 * Keeps small named secrets as enciphered files and chooses the store the engine uses. A write
 * checks the name, gets the key (made when none is there), seals the secret and replaces the
 * entry's file whole. A read goes the same way back, and a file that does not open is moved aside
 * and reads as absent. The chosen store is shared state: Current fills it on demand and Install
 * replaces it.
 */
#include "engine/services/credential_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/device/folders.h"
#include "engine/log/logger.h"

namespace engine {

namespace {

// An entry file is magic (4 bytes), nonce (12), tag (16), then ciphertext as long as the secret: a
// 15-byte secret makes a 47-byte file. Seal and Open both rely on this layout, so changing it
// makes existing entries unreadable.
constexpr char kMagic[4] = {'G', 'N', 'C', '1'};
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr const char* kKeyFile = "key";

std::unique_ptr<CredentialStore>& Installed() {
  static std::unique_ptr<CredentialStore> store;
  return store;
}

void LogError(const std::string& text) { Logger::Log(LogType::Error, "CredentialStore", text); }

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes through a private temporary file renamed over the target.
bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());
  // O_EXCL fails on an existing name, so the 0600 mode belongs to a file made here; the unlink
  // before it clears a leftover that would block the write.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Synced before the rename, so that the target name does not come to stand for bytes that never
  // reached the disk. Up to the rename, a failure leaves the old file as it was.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool EnsureFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  ::chmod(folder.c_str(), 0700);
  return true;
}

// Moves an unreadable entry aside under the first free ".bad" name.
void KeepAside(const std::string& path) {
  // With ".bad1" taken the file becomes ".bad2", so an earlier damaged copy stays.
  for (int i = 1; i < 1000; ++i) {
    const std::string aside = path + ".bad" + std::to_string(i);
    if (std::filesystem::exists(aside)) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) LogError("kept the unreadable entry aside as " + aside);
    return;
  }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Seal(const std::vector<unsigned char>& key, const std::string& name,
                                const std::string& secret) {
  unsigned char nonce[kNonceSize];
  // Reusing a nonce under one key breaks GCM, so a failed draw ends the write. Twelve bytes is the
  // cipher's default nonce length, so no call sets it.
  if (RAND_bytes(nonce, sizeof nonce) != 1) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return std::nullopt;
  int length = 0;
  // A null output buffer feeds the name in as associated data: it is authenticated but not stored,
  // so Open must be given the same name.
  if (EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(name.data()),
                        static_cast<int>(name.size())) != 1)
    return std::nullopt;
  std::string out(kMagic, sizeof kMagic);
  out.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
  std::string cipher(secret.size() + 16, '\0');
  if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                        reinterpret_cast<const unsigned char*>(secret.data()), static_cast<int>(secret.size())) != 1)
    return std::nullopt;
  int total = length;
  if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + total, &length) != 1)
    return std::nullopt;
  total += length;
  cipher.resize(static_cast<size_t>(total));
  unsigned char tag[kTagSize];
  // The tag can be fetched only after EncryptFinal has run.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1) return std::nullopt;
  out.append(reinterpret_cast<const char*>(tag), sizeof tag);
  out += cipher;
  return out;
}

std::optional<std::string> Open(const std::vector<unsigned char>& key, const std::string& name,
                                const std::string& file) {
  const size_t header = sizeof kMagic + kNonceSize + kTagSize;
  // The size is checked first because the steps below read the header's bytes. An empty secret
  // gives exactly 32 bytes, which passes.
  if (file.size() < header || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  const auto* nonce = reinterpret_cast<const unsigned char*>(file.data() + sizeof kMagic);
  std::string tag = file.substr(sizeof kMagic + kNonceSize, kTagSize);
  const std::string cipher = file.substr(header);
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return std::nullopt;
  int length = 0;
  if (EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(name.data()),
                        static_cast<int>(name.size())) != 1)
    return std::nullopt;
  std::string plain(cipher.size() + 16, '\0');
  if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size())) != 1)
    return std::nullopt;
  int total = length;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1) return std::nullopt;
  // The tag is checked here: an altered byte, another key or another name makes this fail. The
  // buffer already holds deciphered bytes by then, so it must not be returned earlier.
  if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + total, &length) != 1)
    return std::nullopt;
  total += length;
  plain.resize(static_cast<size_t>(total));
  return plain;
}

}  // namespace

CredentialStore& CredentialStore::Current() {
  auto& store = Installed();
  // Chosen once and then kept, even if the Secret Service comes or goes later; after
  // Install(nullptr) the next call chooses again.
  if (!store) {
    if (SecretServiceCredentialStore::Available())
      store = std::make_unique<SecretServiceCredentialStore>();
    else
      store = std::make_unique<FileCredentialStore>();
  }
  return *store;
}

// Goes through the store's own Write, so the file store tries folder, key, sealing and rename. Its
// Delete removes only the entry, so a key made for the probe stays.
bool CredentialStore::CanWrite() {
  constexpr const char* kProbe = "gn.storage_probe";
  if (!Write(kProbe, "probe")) return false;
  Delete(kProbe);
  return true;
}

// Destroys the former store, so a reference got earlier from Current must not be used afterwards.
void CredentialStore::Install(std::unique_ptr<CredentialStore> store) { Installed() = std::move(store); }

// The name becomes part of a path, so '/' must not pass. "a.b" is accepted, "a..b" is not.
bool CredentialStore::IsPlainName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

FileCredentialStore::FileCredentialStore(std::string folder) : folder_(std::move(folder)) {}

std::string FileCredentialStore::Folder() const {
  return folder_.empty() ? Folders::DataPath() + "/credentials" : folder_;
}

// The suffix keeps an entry named "key" apart from the key file and marks what ForgetKeyWhenEmpty
// counts as an entry.
std::string FileCredentialStore::EntryPath(const std::string& name) const { return Folder() + "/" + name + ".cred"; }

// A key file of any size but 32 bytes is moved aside. With create true a new key then replaces it,
// and entries sealed under the old one no longer open.
std::optional<std::vector<unsigned char>> FileCredentialStore::Key(bool create) {
  const std::string path = Folder() + "/" + kKeyFile;
  if (auto bytes = ReadFile(path)) {
    if (bytes->size() == kKeySize) return std::vector<unsigned char>(bytes->begin(), bytes->end());
    LogError("the key file is damaged");
    KeepAside(path);
  }
  if (!create) return std::nullopt;
  if (!EnsureFolder(Folder())) {
    LogError("cannot make the folder " + Folder());
    return std::nullopt;
  }
  std::vector<unsigned char> key(kKeySize);
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    LogError("the secure random source failed");
    return std::nullopt;
  }
  if (!WriteFileAtomically(path, std::string(key.begin(), key.end()))) {
    LogError("cannot write the key file");
    return std::nullopt;
  }
  return key;
}

std::optional<std::string> FileCredentialStore::Read(const std::string& name) {
  if (!IsPlainName(name)) return std::nullopt;
  const std::string path = EntryPath(name);
  auto file = ReadFile(path);
  if (!file) return std::nullopt;
  // A read never makes a key, since a new one could not open an existing entry.
  auto key = Key(false);
  std::optional<std::string> secret = key ? Open(*key, name, *file) : std::nullopt;
  if (!secret) {
    LogError("the entry " + name + " is damaged or was written under another key; it reads as absent");
    KeepAside(path);
  }
  return secret;
}

bool FileCredentialStore::Write(const std::string& name, const std::string& secret) {
  if (!IsPlainName(name)) {
    LogError("refused an entry name that is not a plain name");
    return false;
  }
  // Must come before the entry is written: making the key also makes the folder.
  auto key = Key(true);
  if (!key) return false;
  auto sealed = Seal(*key, name, secret);
  if (!sealed || !WriteFileAtomically(EntryPath(name), *sealed)) {
    LogError("cannot write the entry " + name);
    return false;
  }
  return true;
}

void FileCredentialStore::Delete(const std::string& name) {
  if (!IsPlainName(name)) return;
  ::unlink(EntryPath(name).c_str());
}

void FileCredentialStore::ForgetKeyWhenEmpty() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
    if (entry.path().extension() == ".cred") return;
  // If the folder could not be listed, entries may still need the key, so it stays.
  if (error) return;
  ::unlink((Folder() + "/" + kKeyFile).c_str());
  std::filesystem::remove(Folder(), error);  // only when nothing else is left in it
}

std::optional<std::string> RecordingCredentialStore::Read(const std::string& name) {
  // Recorded before the lookup, so a read that finds nothing shows too.
  calls.push_back("read " + name);
  auto it = entries.find(name);
  if (it == entries.end()) return std::nullopt;
  return it->second;
}

bool RecordingCredentialStore::Write(const std::string& name, const std::string& secret) {
  calls.push_back("write " + name);
  entries[name] = secret;
  return true;
}

void RecordingCredentialStore::Delete(const std::string& name) {
  calls.push_back("delete " + name);
  entries.erase(name);
}

}  // namespace engine
