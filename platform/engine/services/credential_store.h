#pragma once
// The secure credential store: small secrets (passwords, sign-in tokens) kept
// by entry name, never in the plain preference store.
//
// Where the desktop session's message bus offers the Secret Service (the
// desktop's keyring), entries are kept there, one item per entry and data
// folder (SecretServiceCredentialStore). Elsewhere each entry is one file in
// the "credentials" folder of the data folder (FileCredentialStore),
// enciphered with AES-256-GCM: a fresh 96-bit nonce per write, the entry name
// as associated data, under a 256-bit key drawn once from the secure random
// source and kept in its own file there. That key lies beside the entries, so
// the files are only as private as the folder: every file is readable by the
// user only (0600, the folder 0700) and written atomically (a temporary file
// renamed over the old one).
//
// An entry file that is cut short, altered or enciphered under another key
// reads as no entry: the read logs a clear error and moves the file aside
// (name ".bad" and a number), so that nothing overwrites it silently.
//
// Entry names are plain names (letters, digits, '_', '-', '.'; no "..").
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The secret of the entry; none when absent or unreadable.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  // False (with an error logged) when the entry could not be written.
  virtual bool Write(const std::string& name, const std::string& secret) = 0;
  virtual void Delete(const std::string& name) = 0;
  // Whether an entry can be written now (an entry no caller uses is written
  // and deleted): asked before a secret that must be kept is made.
  virtual bool CanWrite();

  // The store in use: the Secret Service where the session bus offers it,
  // else the file store over the data folder, unless another was installed.
  static CredentialStore& Current();
  // Installs a store (tests install a recording one); none goes back to the
  // desktop store.
  static void Install(std::unique_ptr<CredentialStore> store);

  static bool IsPlainName(const std::string& name);
};

// The desktop store over a folder (the data folder's "credentials" by default).
class FileCredentialStore : public CredentialStore {
 public:
  // An empty folder follows the data folder of the moment.
  explicit FileCredentialStore(std::string folder = {});
  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& secret) override;
  void Delete(const std::string& name) override;

  std::string Folder() const;
  std::string EntryPath(const std::string& name) const;
  // Removes the key (and the folder) once no entry is left that needs it.
  void ForgetKeyWhenEmpty();

 private:
  // The key, made and stored on first use; none when it cannot be had.
  std::optional<std::vector<unsigned char>> Key(bool create);
  std::string folder_;
};

// The desktop keyring through the Secret Service (libsecret): each entry is
// an item of the default collection, told apart by its entry name and the data
// folder of the moment. An entry found only in the file store of that folder
// (kept before the keyring was there) moves into the keyring at its first read.
class SecretServiceCredentialStore : public CredentialStore {
 public:
  // Whether the session bus offers the Secret Service now (a session bus
  // address is set and the service answers).
  static bool Available();

  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& secret) override;
  void Delete(const std::string& name) override;

 private:
  FileCredentialStore files_;  // entries kept before the keyring, moved at their first read
};

// A store in memory that records what was asked of it.
class RecordingCredentialStore : public CredentialStore {
 public:
  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& secret) override;
  void Delete(const std::string& name) override;

  bool CanWrite() override { return writable; }

  std::map<std::string, std::string> entries;
  std::vector<std::string> calls;  // "read NAME", "write NAME", "delete NAME"
  bool writable = true;
};

}  // namespace engine
