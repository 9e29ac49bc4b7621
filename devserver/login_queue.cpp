/*
 * Keeps waiting places as rows of one SQLite table and serves them over two HTTP routes. Entering
 * counts the rows under a server name, inserts one more and derives the wait from that count;
 * leaving deletes the row. The handlers hold the caller's lock across these separate statements,
 * so that two entries cannot read the same count.
 */
#include "devserver/login_queue.h"

#include <httplib.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <stdexcept>

#include "devserver/sql.h"

namespace gn::devserver {

using sql::Prepare;
using sql::StepDone;
using sql::Statement;

// The table is created only if missing, so tickets already in the database still count as places
// ahead. AUTOINCREMENT keeps a deleted id from being given out again, so a late leave cannot
// remove a newer ticket.
LoginQueue::LoginQueue(sqlite3* db, int64_t admissionIntervalMs) : db_(db), intervalMs_(admissionIntervalMs) {
  char* error = nullptr;
  if (sqlite3_exec(db_,
                   "CREATE TABLE IF NOT EXISTS login_queue ("
                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " server TEXT NOT NULL)",
                   nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("devserver login queue: " + why);
  }
}

bool LoginQueue::IsServerName(const std::string& name) {
  for (const char* known : {"DEV", "DEVBETA", "QA", "QABETA", "REVIEW", "LIVE"})
    if (name == known) return true;
  return false;
}

QueueTicket LoginQueue::Enter(const std::string& name) {
  QueueTicket ticket;
  // Counted before the insert, so a ticket does not count itself: with two rows present and an
  // interval of 2500, ahead is 2 and the wait 5000.
  ticket.ahead = Size(name);
  Statement insert = Prepare(db_, "INSERT INTO login_queue (server) VALUES (?)");
  sqlite3_bind_text(insert.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  StepDone(db_, insert.get());
  // The last row id belongs to the connection, so no other insert on it may come between.
  ticket.id = sqlite3_last_insert_rowid(db_);
  ticket.waitMs = ticket.ahead * intervalMs_;
  return ticket;
}

bool LoginQueue::Leave(const std::string& name, int64_t id) {
  Statement remove = Prepare(db_, "DELETE FROM login_queue WHERE server = ? AND id = ?");
  sqlite3_bind_text(remove.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(remove.get(), 2, id);
  StepDone(db_, remove.get());
  return sqlite3_changes(db_) > 0;
}

int64_t LoginQueue::Size(const std::string& name) const {
  Statement count = Prepare(db_, "SELECT COUNT(*) FROM login_queue WHERE server = ?");
  sqlite3_bind_text(count.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : 0;
}

void AddLoginQueueRoutes(httplib::Server& http, LoginQueue& queue, bool refuseEnter,
                         std::function<std::unique_lock<std::mutex>()> serialise) {
  http.Post(R"(/enter/([A-Z]+))", [&queue, refuseEnter, serialise](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (!LoginQueue::IsServerName(name)) {
      res.status = 404;
      return;
    }
    // The name is checked first, so an unknown one gets 404 even while entry is refused.
    if (refuseEnter) {
      res.status = 503;
      res.set_content("{}", "application/json");
      return;
    }
    const auto lock = serialise();
    const QueueTicket t = queue.Enter(name);
    res.set_content("{\"id\":" + std::to_string(t.id) + ",\"wait_milliseconds\":" + std::to_string(t.waitMs) +
                        ",\"count\":" + std::to_string(t.ahead) + "}",
                    "application/json");
  });
  http.Post(R"(/leave/([A-Z]+))", [&queue, serialise](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    rapidjson::Document body;
    body.Parse(req.body.c_str());
    // The checks run left to right: text that fails to parse is no object, and GetInt64 below
    // needs an integer id.
    if (!LoginQueue::IsServerName(name) || !body.IsObject() || !body.HasMember("id") || !body["id"].IsInt64()) {
      res.status = 400;
      return;
    }
    const auto lock = serialise();
    res.status = queue.Leave(name, body["id"].GetInt64()) ? 200 : 404;
    res.set_content("{}", "application/json");
  });
}

}  // namespace gn::devserver
