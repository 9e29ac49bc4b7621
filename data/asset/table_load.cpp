#include "data/asset/table_load.h"

#include <filesystem>
#include <system_error>

#include "client/cipher_simple.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

// Progress of the sub-task handle after each decoding stage.
float ProgressAfter(TableStage next, bool cache) {
  switch (next) {
    case TableStage::Decipher: return cache ? 0.1f : 0.55f;
    case TableStage::Parse: return cache ? 0.2f : 0.6f;
    case TableStage::Bind: return cache ? 0.3f : 0.7f;
    case TableStage::Open: return cache ? 0.4f : 0.9f;
    default: return 1.0f;
  }
}

}  // namespace

TableLoad::TableLoad(Params params, AssetControl::OnOpenStorageSubTaskHandle& handle)
    : p_(std::move(params)), handle_(handle) {}

void TableLoad::Complete() {
  handle_.Complete();
  state_ = State::Done;
}

void TableLoad::StartFetch() {
  fetch_ = (*p_.fetcher)(TableFetchRequest{p_.filePath, p_.version, p_.url, p_.size});
  state_ = State::Fetch;
}

void TableLoad::FailFile(const TableDecoder& decoder) {
  const TableStage stage = decoder.FailedAt().value_or(TableStage::Done);
  TableFiles::Remove(p_.filePath);
  if (p_.cached) {
    // A new catalogue that does not decode also ends the previous one.
    std::error_code ec;
    std::filesystem::remove(p_.cachePath, ec);
  } else {
    failed_ = true;  // the store table never fails the start-up
  }
  if (stage == TableStage::Parse) {
    // The deciphered text is never logged whole: it is the table's content.
    Ext::DebugX::LogWarning("OPEN_ASSET_EXCEPT#A:" + decoder.Error());
    Ext::DebugX::LogWarning("TYPE:" + p_.type->Name() + ", DECRIPT IN: " + decoder.TextSummary());
  } else {
    Ext::DebugX::LogWarning("OPEN_ASSET_EXCEPT#" + std::string(ToString(stage)) + ": TYPE:" + p_.type->Name() + " " +
                            decoder.Error());
  }
  // A file that deciphered but does not hold the record type's rows opens the
  // table empty; one that did not decipher leaves the table as it was.
  if (stage == TableStage::Parse || stage == TableStage::Bind) p_.type->Open(nullptr);
}

void TableLoad::WriteCache(const TableDecoder& decoder) {
  try {
    const std::string text = CipherSimple::encrypt(decoder.WriteRows(), p_.encryptor);
    if (!TableFiles::WriteAll(p_.cachePath, std::vector<uint8_t>(text.begin(), text.end()))) {
      Ext::DebugX::LogWarning("TYPE:" + p_.type->Name() + " cannot write the store cache " + p_.cachePath);
      storageFailed_ = true;
    }
  } catch (const std::exception& e) {
    Ext::DebugX::LogWarning("TYPE:" + p_.type->Name() + " cannot write the store cache: " + e.what());
  }
}

bool TableLoad::Step() {
  switch (state_) {
    case State::Begin:
      if (p_.cached) {
        std::error_code ec;
        const bool valid = TableFiles::IsCurrent(p_.filePath, p_.version) &&
                           std::filesystem::is_regular_file(p_.cachePath, ec);
        state_ = valid ? State::ReadCache : State::BeginDownload;
        return Step();
      }
      if (TableFiles::IsCurrent(p_.filePath, p_.version)) {
        if (p_.prefetch && p_.prefetch->Has(p_.filePath)) {
          state_ = State::WaitPrefetch;
          return Step();
        }
        StartFetch();
        return Step();
      }
      AssetControl::SetIsDownloading(true);
      state_ = State::WaitConsent;
      return Step();

    case State::WaitPrefetch: {
      if (!p_.prefetch->IsReady(p_.filePath)) return true;
      decoder_ = p_.prefetch->Take(p_.filePath);
      if (!decoder_) {  // the copy could not be read after all: the loader's path
        StartFetch();
        return Step();
      }
      if (decoder_->Failed()) {
        FailFile(*decoder_);
        decoder_.reset();
        Complete();
        return false;
      }
      handle_.SetProgress(ProgressAfter(decoder_->Stage(), false));
      state_ = State::Decode;
      return true;
    }

    case State::ReadCache: {
      auto bytes = TableFiles::ReadAll(p_.cachePath);
      if (!bytes || bytes->empty()) {
        if (fallback_) {
          Complete();
          return false;
        }
        state_ = State::BeginDownload;
        return Step();
      }
      decoder_ = std::make_unique<TableDecoder>(
          *p_.type, std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), *p_.decryptor,
          TableDecoder::Options{.gzipOptional = true, .filter = false});
      state_ = State::DecodeCache;
      return Step();
    }

    case State::DecodeCache:
      decoder_->Step();
      if (decoder_->Failed()) {
        const TableStage stage = *decoder_->FailedAt();
        Ext::DebugX::LogWarning("TYPE:" + p_.type->Name() + " cannot read its store cache (" + ToString(stage) +
                                "): " + decoder_->Error());
        decoder_.reset();
        if (fallback_) {  // no previous catalogue to fall back on
          if (stage == TableStage::Parse || stage == TableStage::Bind) p_.type->Open(nullptr);
          Complete();
          return false;
        }
        // A cache that cannot be read, or deciphers to text that is not the
        // record type's rows, is discarded and built again from the table.
        state_ = State::BeginDownload;
        return Step();
      }
      if (decoder_->Stage() == TableStage::Done) {
        decoder_.reset();
        Complete();
        return false;
      }
      handle_.SetProgress(ProgressAfter(decoder_->Stage(), true));
      return true;

    case State::BeginDownload: {
      // The previous catalogue stays until a new one replaces it: a failed
      // download opens the table from it.
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(p_.cachePath).parent_path(), ec);
      AssetControl::SetIsDownloading(true);
      state_ = State::WaitConsent;
      return Step();
    }

    case State::WaitConsent:
      if (AssetControl::IsRequireTryDownload()) return true;
      StartFetch();
      return Step();

    case State::Fetch:
      fetch_->Poll();
      if (!fetch_->IsDone()) {
        handle_.SetProgress(0.5f * fetch_->Progress());
        return true;
      }
      if (!fetch_->IsSucceed()) {
        Ext::DebugX::LogWarning("TYPE:" + p_.type->Name() + " " + fetch_->Error());
        fetch_.reset();
        if (p_.cached) {
          // The store table never fails the start-up: it opens from the
          // previous catalogue when there is one, else stays as it was.
          std::error_code ec;
          if (std::filesystem::is_regular_file(p_.cachePath, ec)) {
            fallback_ = true;
            state_ = State::ReadCache;
            return Step();
          }
        } else {
          failed_ = true;
        }
        Complete();
        return false;
      }
      if (!fetch_->Bytes()) {
        Complete();
        return false;
      }
      // A download that the data folder could not keep: the table still opens
      // from memory, and the start-up reports the folder.
      if (!TableFiles::IsCurrent(p_.filePath, p_.version)) {
        Ext::DebugX::LogWarning("TYPE:" + p_.type->Name() + " cannot store its file " + p_.filePath);
        storageFailed_ = true;
      }
      decoder_ = std::make_unique<TableDecoder>(*p_.type, fetch_->Bytes(), *p_.decryptor,
                                                TableDecoder::Options{.gzipOptional = false, .filter = p_.cached});
      fetch_.reset();
      state_ = State::Decode;
      return true;

    case State::Decode:
      decoder_->Step();
      if (decoder_->Failed()) {
        FailFile(*decoder_);
        decoder_.reset();
        Complete();
        return false;
      }
      if (decoder_->Stage() == TableStage::Done) {
        if (p_.cached) WriteCache(*decoder_);
        decoder_.reset();
        Complete();
        return false;
      }
      handle_.SetProgress(ProgressAfter(decoder_->Stage(), false));
      return true;

    case State::Done:
      return false;
  }
  return false;
}

}  // namespace gn
