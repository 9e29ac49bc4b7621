/*
 * Decodes files on worker threads and hands the finished decoders to the loading. The slot list is
 * filled before the first worker starts and keeps its size afterwards, so it is read without a
 * lock. Workers claim slots through a shared counter, store the decoder and then set ready; Take
 * gives it away once.
 */
#include "data/asset/table_prefetch.h"

#include "client/cipher_simple.h"
#include "data/asset/table_fetch.h"

namespace gn {

TablePrefetch::TablePrefetch(std::vector<Job> jobs, int threads) {
  for (Job& job : jobs) {
    auto slot = std::make_unique<Slot>();
    slot->job = std::move(job);
    // Each job deciphers with a transform of its own: a transform serves one
    // thread at a time.
    try {
      slot->decryptor = CipherSimple::createDecryptor();
    } catch (const std::exception&) {
      // The file gets no slot, so Has answers false for it.
      continue;  // no storage cipher: the loading's own path reports it
    }
    slots_.push_back(std::move(slot));
  }
  const size_t count = std::min(slots_.size(), static_cast<size_t>(std::max(threads, 0)));
  for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

TablePrefetch::~TablePrefetch() {
  stop_ = true;
  for (auto& w : workers_) w.join();
}

void TablePrefetch::Work() {
  for (;;) {
    // The atomic increment gives each index to one worker only.
    const size_t i = next_++;
    if (i >= slots_.size() || stop_) return;
    Slot& slot = *slots_[i];
    if (auto bytes = TableFiles::ReadAll(slot.job.filePath)) {
      auto decoder = std::make_unique<TableDecoder>(
          *slot.job.type, std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), *slot.decryptor);
      // Ends before the open stage, at a failed step or at a stop request.
      while (!stop_ && decoder->Stage() != TableStage::Open && decoder->Step()) {
      }
      slot.decoder = std::move(decoder);
    }
    // Also set when the file could not be read, so a waiting loader goes on and receives null. The
    // release pairs with the acquire in Take, which makes the decoder visible there.
    slot.ready.store(true, std::memory_order_release);
  }
}

TablePrefetch::Slot* TablePrefetch::Find(const std::string& filePath) const {
  for (const auto& slot : slots_)
    if (!slot->taken && slot->job.filePath == filePath) return slot.get();
  return nullptr;
}

bool TablePrefetch::Has(const std::string& filePath) const { return Find(filePath) != nullptr; }

bool TablePrefetch::IsReady(const std::string& filePath) const {
  const Slot* slot = Find(filePath);
  return slot && slot->ready.load(std::memory_order_acquire);
}

std::unique_ptr<TableDecoder> TablePrefetch::Take(const std::string& filePath) {
  Slot* slot = Find(filePath);
  if (!slot || !slot->ready.load(std::memory_order_acquire)) return nullptr;
  slot->taken = true;
  return std::move(slot->decoder);
}

}  // namespace gn
