#pragma once
// Charts for the play's tests: written with the chart library's writer,
// opened through the real chart library, and turned into the play's notes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/native/native_glue.h"
#include "native/chart_sequencer/qsv.h"
#include "native/chart_sequencer/qsv_context.h"
#include "play/view/note.h"
#include "qsv/writer/chart_writer.h"

namespace gn::playtest {

class ChartWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::BindNativeLibraries({});
    QSV::qsv::qsv_open(2, 2, 2);
    folder_ = std::filesystem::temp_directory_path() / ("gn_play_chart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    notes_.clear();
    context_.Close();
    QSV::qsv::qsv_close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Opens a chart of the events and builds one note per event (index =
  // event id); lanes outside `playLanes` are not play notes. Long starts are
  // chained as the loading does.
  void Build(std::vector<::qsv::ChartEventSource> events, int32_t musicCode = 10,
             std::set<int32_t> playLanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    ::qsv::ChartSource source;
    source.channelProperties.assign(13, 0);
    source.events = std::move(events);
    const std::string path = (folder_ / "chart.qsv").string();
    ASSERT_TRUE(::qsv::WriteChartFile(source, path));
    context_.Close();
    context_.Open(path);
    const int32_t count = context_.Info()->eventCount;
    notes_.clear();
    notes_.reserve(static_cast<size_t>(count));
    for (int32_t id = 0; id < count; ++id) {
      const QSV::QSVEvent& raw = *context_.GetEvent(id);
      notes_.push_back(std::make_shared<Note>(context_, raw, playLanes.count(raw.channelId) > 0, 0.0f, 0.0f,
                                              nullptr, musicCode));
    }
    for (auto& note : notes_) {
      if (note->IsLongStart()) LongNoteInfo::Create(*note, notes_);
    }
  }
  Note& N(int32_t id) { return *notes_[static_cast<size_t>(id)]; }
  // Event ids of a long note's chain, from its start.
  static std::vector<int32_t> ChainOf(const Note& start) {
    std::vector<int32_t> ids;
    for (const Note* note = &start; note; note = note->LongNext) ids.push_back(note->Id);
    return ids;
  }

  std::filesystem::path folder_;
  QSV::QsvContext context_;
  std::vector<std::shared_ptr<Note>> notes_;
};

}  // namespace gn::playtest
