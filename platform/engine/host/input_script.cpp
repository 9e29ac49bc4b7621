/*
 * Plays a text script of player actions against the running game. Load reads the file and Parse
 * turns its lines into commands, refusing malformed ones before anything is played. BeforeFrame is
 * then called once per frame and moves the current command on by one step; next_ is the command's
 * index, while phase_, waited_ and seen_ hold its progress and go back to zero with each advance.
 * Input is injected by finger or key, objects are found by name on the screen, and screen checks
 * write their findings to files. The first failure is kept in error_ and ends the script.
 */
#include "engine/host/input_script.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/log/logger.h"
#include "engine/net/web_request.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"

namespace engine {

namespace {
// Touch down, move and up must carry the same id to be one gesture.
constexpr int kScriptFinger = 9;
// The waits are counted in frames, not in time: 600 frames are ten seconds at 60 frames a second.
constexpr int64_t kDefaultWait = 600;
constexpr int kServerTimeoutSec = 30;
constexpr int kSwipeFrames = 20;
constexpr int64_t kDefaultTapIfWait = 60;
// Frames a "tapif" object is on screen before the touch: a popup takes
// touches only once it has opened.
constexpr int kTapIfSettle = 45;
}  // namespace

// Replaces the commands and rewinds to the first one. `error` may be null, so each message is
// written behind a test. The rewind at the end happens after the whole text has been accepted.
bool InputScript::Parse(const std::string& text, std::string* error) {
  commands_.clear();
  // Accepts stay: a road that goes on with commands parsed later (the
  // integration roads' Then) keeps those of its script.
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so the numbers in messages fit those of the script
    // file.
    ++number;
    const size_t hash = line.find('#');
    // A '#' starts a comment, except in a line that begins with "type ", where it can be part of
    // the text to type.
    if (hash != std::string::npos && line.rfind("type ", 0) != 0) line.erase(hash);
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    line = line.substr(start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    Command c;
    c.line = number;
    const size_t space = line.find(' ');
    // "wait Popup/BtnOk 120" gives the verb "wait" and the argument "Popup/BtnOk 120". Without a
    // space, substr(0, npos) takes the whole line as the verb.
    c.verb = line.substr(0, space);
    c.argument = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (c.verb == "play") {
      if (!ParsePlay(c, error)) return false;
      commands_.push_back(std::move(c));
      continue;
    }
    auto number_of = [&](const std::string& t, int64_t fallback) -> std::optional<int64_t> {
      if (t.empty()) return fallback;
      try {
        size_t used = 0;
        const int64_t v = std::stoll(t, &used);
        // stoll stops quietly at the first character that is no digit, so `used` is compared with
        // the length to refuse "12abc". Text without a number, or one too large, throws and ends
        // in the catch.
        if (used != t.size() || v < 0) return std::nullopt;
        return v;
      } catch (...) {
        return std::nullopt;
      }
    };
    if (c.verb == "wait" || c.verb == "tapif") {
      const size_t last = c.argument.rfind(' ');
      c.count = c.verb == "wait" ? kDefaultWait : kDefaultTapIfWait;
      if (last != std::string::npos) {
        // The last word is a count only if it reads as a number; otherwise it is part of the name.
        // "wait My Button" waits the default 600 frames for "My Button", and "wait My Button 120"
        // waits 120 for the same object.
        if (auto n = number_of(c.argument.substr(last + 1), kDefaultWait)) {
          c.count = *n;
          c.argument.erase(last);
        }
      }
    } else if (c.verb == "frames") {
      // The fallback of -1 makes a bare "frames" fail the same test as a bad number. "frames 0" is
      // valid.
      auto n = number_of(c.argument, -1);
      if (!n || *n < 0) {
        if (error) *error = "line " + std::to_string(number) + ": frames needs a count";
        return false;
      }
      c.count = *n;
    } else if (c.verb == "swipe") {
      // NAME DX DY: the last two words are the distances.
      const size_t dySpace = c.argument.rfind(' ');
      // For "List 0 -400" dySpace is 6 and dxSpace is 4, so dx is "0", dy is "-400", and erasing
      // from 4 leaves the name "List". Reading from the end lets names hold spaces. "List 40" has
      // one space and is refused.
      const size_t dxSpace = dySpace == std::string::npos ? std::string::npos : c.argument.rfind(' ', dySpace - 1);
      bool read = dxSpace != std::string::npos && dxSpace > 0;
      if (read) {
        try {
          size_t used = 0;
          const std::string dx = c.argument.substr(dxSpace + 1, dySpace - dxSpace - 1);
          const std::string dy = c.argument.substr(dySpace + 1);
          c.dx = std::stof(dx, &used);
          read = used == dx.size();
          c.dy = std::stof(dy, &used);
          read = read && used == dy.size();
        } catch (...) {
          read = false;
        }
      }
      if (!read) {
        if (error) *error = "line " + std::to_string(number) + ": swipe needs a name and two distances";
        return false;
      }
      c.argument.erase(dxSpace);
    } else if (c.verb == "accept") {
      // Accepts go to a list of their own and not into the commands. The whole script is parsed
      // before it is played, so an accept line also covers checks that stand above it.
      if (!ParseAccept(c, error)) return false;
      continue;
    } else if (c.verb == "accepts") {
      // The accept lines of a file beside the script (shared by the roads).
      const std::filesystem::path dir = std::filesystem::path(source_).parent_path();
      std::ifstream in(dir / c.argument);
      // An empty name would leave the path of the folder itself, so it is tested apart from the
      // stream.
      if (c.argument.empty() || !in) {
        if (error) *error = "line " + std::to_string(number) + ": cannot read the accepts file '" + c.argument + "'";
        return false;
      }
      std::string accepted;
      int at = 0;
      while (std::getline(in, accepted)) {
        ++at;
        if (const size_t h = accepted.find('#'); h != std::string::npos) accepted.erase(h);
        while (!accepted.empty() && (accepted.back() == '\r' || accepted.back() == ' ')) accepted.pop_back();
        const size_t s = accepted.find_first_not_of(" \t");
        if (s == std::string::npos) continue;
        accepted.erase(0, s);
        if (accepted.rfind("accept ", 0) != 0) {
          if (error) *error = c.argument + " line " + std::to_string(at) + ": only accept lines belong there";
          return false;
        }
        Command a;
        a.verb = "accept";
        a.argument = accepted.substr(7);
        // The number is that of the "accepts" line in the script, not of the line in the shared
        // file, so a findings file points back into the script.
        a.line = number;
        if (!ParseAccept(a, error)) return false;
      }
      continue;
    } else if (c.verb != "tap" && c.verb != "type" && c.verb != "submit" && c.verb != "back" && c.verb != "shot" &&
               c.verb != "server" && c.verb != "tapif" && c.verb != "check") {
      if (error) *error = "line " + std::to_string(number) + ": unknown command '" + c.verb + "'";
      return false;
    }
    // The path is appended straight to the server's address, which has no slash of its own to
    // separate them. rfind at position 0 tests the first character.
    if (c.verb == "server" && c.argument.rfind('/', 0) != 0) {
      if (error) *error = "line " + std::to_string(number) + ": server needs a path starting with '/'";
      return false;
    }
    // "check" is missing from this list on purpose of its syntax: without a name it gets one from
    // its line number when it runs.
    if ((c.verb == "wait" || c.verb == "tap" || c.verb == "tapif" || c.verb == "swipe" || c.verb == "shot") &&
        c.argument.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": " + c.verb + " needs a name";
      return false;
    }
    commands_.push_back(std::move(c));
  }
  next_ = 0;
  phase_ = 0;
  waited_ = 0;
  seen_ = 0;
  error_.clear();
  // Lets go of a request that a script parsed earlier may still have been waiting for.
  request_.reset();
  return true;
}

bool InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the script " + path;
    return false;
  }
  // Kept for two later uses: finding accepts files beside the script, and naming the script in the
  // findings files.
  source_ = path;
  return Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), error);
}

void InputScript::Fail(const Command& c, const std::string& why) {
  // A non-empty error_ is what stops the script. It is set before the last screenshot is tried,
  // and that attempt passes no error pointer, so a picture that cannot be saved does not replace
  // the reason.
  error_ = "script line " + std::to_string(c.line) + " (" + c.verb + " " + c.argument + "): " + why;
  Logger::Log(LogType::Error, error_);
  // What the screen showed when the script gave up.
  if (!folder_.empty()) SaveShot(folder_ + "/failed.png", nullptr);
}

// Whether the object's names up the tree end with `name`: "Popup/BtnOk"
// matches an object BtnOk under Popup. A name may itself hold '/' (a popup
// is named after its template, "Custom/Popup_CardBook_GradeUp"), so the
// names are compared as one path, part by part from the end.
static bool PathEndsWith(const Transform* t, std::string_view name) {
  // For "Popup/BtnOk" the object must be named BtnOk; that is cut off, then the '/', and "Popup"
  // is compared with the parent's name. An empty name skips the loop and matches.
  while (t != nullptr && !name.empty()) {
    const std::string& own = t->gameObject()->name();
    if (name.size() < own.size() || name.substr(name.size() - own.size()) != own) return false;
    name.remove_suffix(own.size());
    if (name.empty()) return true;
    // Keeps names whole: "MyBtnOk" ends with an object's name "BtnOk", but the rest ends in 'y'
    // and not in '/', so it is no match.
    if (name.back() != '/') return false;
    name.remove_suffix(1);
    t = t->parent();
  }
  // Reached with text left over when the tree ends before the name does, which is no match.
  return name.empty();
}

// The newest active object of that name whose centre is on screen; a name
// with '/' must match the object's last names up the tree ("Popup/BtnOk").
GameObject* FindOnScreen(const std::string& name) {
  GameObject* best = nullptr;
  for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>()) {
    if (!PathEndsWith(rect, name)) continue;
    GameObject* object = rect->gameObject();
    auto centre = InputScript::ScreenCentre(*object);
    // The edges of the screen still count as on it. An object that is partly visible but has its
    // centre outside is passed over, because the centre is where a tap would land.
    if (!centre || centre->x < 0 || centre->y < 0 || centre->x > static_cast<float>(Screen::Width()) ||
        centre->y > static_cast<float>(Screen::Height()))
      continue;
    // No early exit: a later match replaces an earlier one, so the last in the order of
    // FindObjectsOfType is returned.
    best = object;
  }
  return best;
}

std::optional<Vector2> InputScript::ScreenCentre(const GameObject& object) {
  const auto* rect = object.GetComponent<RectTransform>();
  const auto* canvas = object.GetComponentInParent<Canvas>();
  // An object without a rectangle or outside every canvas has no centre here; FindOnScreen then
  // skips it.
  if (rect == nullptr || canvas == nullptr) return std::nullopt;
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the rectangle, even
  // when it is rotated.
  const Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                       (corners[0].z + corners[2].z) / 2};
  // A nested canvas is seen through the camera of its root, so the root is used where there is
  // one.
  const Canvas* root = canvas->rootCanvas() ? canvas->rootCanvas() : canvas;
  const Vector3 screen = CanvasViewCamera(*root).WorldToScreenPoint(centre);
  return Vector2{screen.x, screen.y};
}

namespace {
// The game's hooks: the finder of objects off the canvas, and the player.
InputScript::ObjectFinder& Finder() {
  // One finder and one player serve all scripts in the process, and they stay set until they are
  // replaced.
  static InputScript::ObjectFinder finder;
  return finder;
}
InputScript::Player& ThePlayer() {
  static InputScript::Player player;
  return player;
}
// Also in frames: one minute at 60 frames a second for a play to get started.
constexpr int64_t kPlayStartWait = 3600;
}  // namespace

void InputScript::SetObjectFinder(ObjectFinder finder) { Finder() = std::move(finder); }
void InputScript::SetPlayer(Player player) { ThePlayer() = std::move(player); }

std::optional<Vector2> InputScript::Locate(const std::string& name) {
  if (GameObject* found = FindOnScreen(name)) {
    if (auto centre = ScreenCentre(*found)) return centre;
  }
  // The game's finder is asked after the canvas, so an element on a canvas wins over another
  // object of the same name. With no finder set the answer is empty.
  return Finder() ? Finder()(name) : std::nullopt;
}

// "perfect", "miss", or "mix P G B M" with four counts that add up to 100.
bool InputScript::ParsePlay(Command& c, std::string* error) {
  std::istringstream words(c.argument);
  std::string mode;
  words >> mode;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(c.line) + ": " + why;
    return false;
  };
  if (mode == "perfect" || mode == "miss") {
    c.play.mode = mode == "perfect" ? PlayRequest::Mode::Perfect : PlayRequest::Mode::Miss;
    // The four slots are perfect, great, good and miss, in per cent: "perfect" becomes 100 0 0 0
    // and "miss" becomes 0 0 0 100.
    c.play.mix[0] = mode == "perfect" ? 100 : 0;
    c.play.mix[1] = c.play.mix[2] = 0;
    c.play.mix[3] = mode == "perfect" ? 0 : 100;
  } else if (mode == "mix") {
    c.play.mode = PlayRequest::Mode::Mix;
    int32_t sum = 0;
    for (int32_t& n : c.play.mix) {
      std::string word;
      if (!(words >> word)) return fail("play mix needs four counts (perfect, great, good, miss)");
      try {
        size_t used = 0;
        n = std::stoi(word, &used);
        if (used != word.size() || n < 0) return fail("play mix counts are whole numbers from 0 to 100");
      } catch (...) {
        return fail("play mix counts are whole numbers from 0 to 100");
      }
      sum += n;
    }
    // "mix 70 20 10 0" passes; "mix 50 20 10 10" adds up to 90 and is refused with that sum in the
    // message.
    if (sum != 100) return fail("play mix counts add up to 100, not " + std::to_string(sum));
  } else {
    return fail("play needs perfect, miss or mix P G B M");
  }
  std::string extra;
  if (words >> extra) return fail("play has a word too many: '" + extra + "'");
  c.count = kPlayStartWait;
  return true;
}

// Phase 0: waiting for a play to start; 1: playing; 2: the play ended.
bool InputScript::PlayFrame(const Command& c) {
  Player& player = ThePlayer();
  // Both hooks are needed: `start` is asked until a play begins, `step` is then called once a
  // frame until it reports the end.
  if (!player.start || !player.step) {
    Fail(c, "the game has no player for the play command");
    return false;
  }
  if (phase_ == 0) {
    std::string why;
    // Asked again every frame while it refuses. `why` holds the latest refusal, and the one from
    // the frame that runs out of patience goes into the failure.
    if (!player.start(c.play, &why)) {
      if (++waited_ > c.count) {
        Fail(c, "no play ran within " + std::to_string(c.count) + " frames" + (why.empty() ? "" : " (" + why + ")"));
        return false;
      }
      return true;
    }
    phase_ = 1;
  }
  // Not an else of the start: the first step is taken in the same frame in which the play started.
  // BeforeFrame sees phase 2 and moves to the next command.
  if (phase_ == 1 && player.step()) phase_ = 2;
  return true;
}

bool InputScript::SaveShot(const std::string& path, std::string* error) {
  // Without a device nothing is drawn and there is no picture to save. A script takes its shots
  // before a frame runs, so the pixels are those of the frame before.
  RenderDevice* device = RenderPipeline::device();
  if (device == nullptr) {
    if (error) *error = "nothing is drawn";
    return false;
  }
  Texture frame(0, 0);
  if (!device->ReadPixels(frame)) {
    if (error) *error = "cannot read the frame";
    return false;
  }
  // The screenshot folder is made on first use, as a run's own output.
  if (const auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
    // The error code keeps this from throwing. It is not looked at, since a missing folder makes
    // SavePNG fail with a message of its own.
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
  }
  return frame.SavePNG(path, error);
}

// Does at most one step of one command per call and answers whether commands remain. False
// therefore means either finished or failed, and Failed() tells them apart.
bool InputScript::BeforeFrame() {
  if (Failed()) return false;
  if (next_ >= commands_.size()) return false;
  const Command& c = commands_[next_];
  auto advance = [this] {
    ++next_;
    phase_ = 0;
    waited_ = 0;
    seen_ = 0;
  };
  if (c.verb == "play") {
    if (!PlayFrame(c)) return false;
    if (phase_ == 2) advance();
    return next_ < commands_.size();
  }
  if (c.verb == "wait") {
    // With a count of 2 the object is looked for three times: two misses bring waited_ to 2, and
    // the third makes it 3 and fails the script.
    if (Locate(c.argument)) {
      advance();
    } else if (++waited_ > c.count) {
      const size_t slash = c.argument.rfind('/');
      // Helps to tell a missing object from a hidden one: "Popup/BtnOk" is looked up again as
      // plain "BtnOk", without regard to its parents or its place on the screen.
      const GameObject* any = GameObject::Find(slash == std::string::npos ? c.argument : c.argument.substr(slash + 1));
      Fail(c, "the object did not show within " + std::to_string(c.count) + " frames" +
                  (any != nullptr ? " (an object of that name is active, but not on screen there)" : ""));
      return false;
    }
  } else if (c.verb == "tap" || c.verb == "tapif") {
    if (phase_ == 0) {
      auto centre = Locate(c.argument);
      // The touch comes on the 45th sighting in a row, as 1 to 44 are still below kTapIfSettle. A
      // frame without the object does not raise seen_, because the test stops at !centre.
      if (c.verb == "tapif" && (!centre || ++seen_ < kTapIfSettle)) {
        // Not there (yet), or still opening: looked for again next frame,
        // and passed by once the frames are up without it.
        if (!centre) seen_ = 0;
        // waited_ counts just the frames without the object, so its opening time does not use up
        // the patience. Giving up advances instead of failing, which is the difference from "tap".
        if (!centre && ++waited_ > c.count) advance();
        return next_ < commands_.size();
      }
      if (!centre) {
        Fail(c, "no such object on screen");
        return false;
      }
      // The place is remembered, so the finger goes up where it went down even if the object moves
      // in between. Down and up fall in separate frames so that the game sees a press and then a
      // release.
      touchAt_ = *centre;
      Input::InjectTouchDown(kScriptFinger, touchAt_);
      phase_ = 1;
    } else {
      Input::InjectTouchUp(kScriptFinger, touchAt_);
      advance();
    }
  } else if (c.verb == "swipe") {
    if (phase_ == 0) {
      auto centre = Locate(c.argument);
      if (!centre) {
        Fail(c, "no such object on screen");
        return false;
      }
      touchAt_ = *centre;
      Input::InjectTouchDown(kScriptFinger, touchAt_);
      phase_ = 1;
    } else if (phase_ <= kSwipeFrames) {
      // Measured from the start point, so no rounding adds up. With a DX of -400, phase 1 is at
      // -20, phase 10 at -200 and phase 20 at -400; phase 21 lifts the finger there. The whole
      // swipe takes 22 frames.
      const float part = static_cast<float>(phase_) / kSwipeFrames;
      Input::InjectTouchMove(kScriptFinger, {touchAt_.x + c.dx * part, touchAt_.y + c.dy * part});
      ++phase_;
    } else {
      Input::InjectTouchUp(kScriptFinger, {touchAt_.x + c.dx, touchAt_.y + c.dy});
      advance();
    }
  } else if (c.verb == "type") {
    if (InputField::focused() == nullptr) {
      Fail(c, "no input field has the focus");
      return false;
    }
    InputField::TypeIntoFocused(c.argument);
    advance();
  } else if (c.verb == "submit") {
    InputField::SubmitFocused();
    advance();
  } else if (c.verb == "back") {
    // Escape stands for the back button and is held for one frame, as down and up come in separate
    // calls.
    if (phase_ == 0) {
      Input::InjectKeyDown(KeyCode::Escape);
      phase_ = 1;
    } else {
      Input::InjectKeyUp(KeyCode::Escape);
      advance();
    }
  } else if (c.verb == "frames") {
    // The test uses the value before the increment: "frames 3" sees 0, 1 and 2, and advances on
    // the fourth call with 3.
    if (waited_++ >= c.count) advance();
  } else if (c.verb == "shot") {
    std::string path = c.argument;
    if (!folder_.empty() && !std::filesystem::path(path).is_absolute()) path = folder_ + "/" + path;
    std::string why;
    if (!SaveShot(path, &why)) {
      Fail(c, why.empty() ? "cannot write the screenshot" : why);
      return false;
    }
    shots_.push_back(path);
    // Every shot is also a screen check: "login.png" gets "login.findings.txt" beside it. The
    // picture is saved first, so it is there even when the check fails the script.
    if (!RunScreenCheck(c, std::filesystem::path(path).replace_extension(".findings.txt").string())) return false;
    advance();
  } else if (c.verb == "check") {
    std::string name = c.argument.empty() ? "check-" + std::to_string(c.line) : c.argument;
    if (!folder_.empty() && !std::filesystem::path(name).is_absolute()) name = folder_ + "/" + name;
    if (!RunScreenCheck(c, name + ".findings.txt")) return false;
    advance();
  } else if (c.verb == "server") {
    if (phase_ == 0) {
      if (server_.empty()) {
        Fail(c, "the run has no script server");
        return false;
      }
      // "/test/echo UPDATE a SET b = 1" is cut at its first space, so the body keeps its own
      // spaces. Without a space the whole argument is the path and the body is empty.
      const size_t space = c.argument.find(' ');
      const std::string path = c.argument.substr(0, space);
      const std::string body = space == std::string::npos ? std::string() : c.argument.substr(space + 1);
      request_ = WebRequest::Post(server_ + path, std::vector<uint8_t>(body.begin(), body.end()), "text/plain");
      request_->SetTimeout(kServerTimeoutSec);
      request_->Send();
      // Later calls just look whether the answer is there, so the game's frames go on in the
      // meantime and the next command waits for it.
      phase_ = 1;
    } else if (request_ && request_->isDone()) {
      const auto request = std::move(request_);
      // Integer division keeps the class of the status: 204 gives 2 and passes, 400 gives 4 and
      // fails. A code of 0 or less is reported as no answer, with the request's own error text.
      if (request->result() != WebRequest::Result::Success || request->responseCode() / 100 != 2) {
        Fail(c, request->responseCode() > 0
                    ? "the server answered " + std::to_string(request->responseCode()) + ": " + request->text()
                    : "no answer from the server (" + request->error() + ")");
        return false;
      }
      advance();
    }
  }
  return next_ < commands_.size();
}

// ---- the screen check ----

bool InputScript::ParseAccept(const Command& c, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(c.line) + ": " + why;
    return false;
  };
  std::string_view rest = c.argument;
  auto word = [&rest]() -> std::string {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.empty()) return {};
    size_t end;
    std::string out;
    // Quotes let a path hold spaces: "Popup/My Title" in quotes is one word. A quote that is not
    // closed gives an empty word, which ends as a missing path.
    if (rest.front() == '"') {
      end = rest.find('"', 1);
      if (end == std::string_view::npos) return {};
      out = std::string(rest.substr(1, end - 1));
      rest.remove_prefix(end + 1);
      return out;
    }
    end = rest.find_first_of(" \t");
    out = std::string(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return out;
  };
  Accept a;
  a.line = c.line;
  std::string first = word();
  for (ScreenRule rule : {ScreenRule::Covered, ScreenRule::TextCut, ScreenRule::Contrast, ScreenRule::OffScreen,
                          ScreenRule::MissingText})
    if (first == ScreenCheck::RuleName(rule)) {
      // The rule is optional. When the first word names one, the path is the word after it;
      // otherwise a.rule stays empty and the accept covers all rules.
      a.rule = first;
      first = word();
    }
  a.path = first;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  // All that is left of the line is the reason, spaces included, and needs no quotes.
  a.reason = std::string(rest);
  if (a.path.empty()) return fail("accept needs the path of an object");
  if (a.reason.empty()) return fail("accept needs a reason");
  accepts_.push_back(std::move(a));
  return true;
}

const InputScript::Accept* InputScript::AcceptFor(const ScreenFinding& finding) const {
  // The first accept that fits wins, in the order they were parsed. The pointer leads into
  // accepts_, so it must not be kept while more lines are parsed.
  for (const Accept& a : accepts_)
    if ((a.rule.empty() || a.rule == ScreenCheck::RuleName(finding.rule)) && ScreenCheck::PathMatches(finding.path, a.path))
      return &a;
  return nullptr;
}

bool InputScript::RunScreenCheck(const Command& c, const std::string& file) {
  const auto started = std::chrono::steady_clock::now();
  const std::vector<ScreenFinding> findings = ScreenCheck::Run();
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  // Points into `findings`, which does not change and outlives it.
  std::vector<const ScreenFinding*> open;
  std::string text;
  for (const ScreenFinding& f : findings) {
    text += f.Line();
    if (const Accept* a = AcceptFor(f)) {
      text += "  [accepted, line " + std::to_string(a->line) + ": " + a->reason + "]";
    } else {
      open.push_back(&f);
      // Collects over all checks of the script, also in report-only mode, where the findings do
      // not end it.
      unaccepted_.push_back(f);
    }
    text += "\n";
  }
  if (const auto parent = std::filesystem::path(file).parent_path(); !parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
  }
  // Written before the verdict, so the file that the failure message names is already there. The
  // time is taken in microseconds and shown in milliseconds: 1500 becomes 1.5.
  std::ofstream(file) << "# screen check, script "
                      << (source_.empty() ? "-" : std::filesystem::path(source_).filename().string()) << " line "
                      << c.line << ": " << findings.size() << " finding(s), "
                      << open.size() << " not accepted (checked in " << took.count() / 1000.0 << " ms)\n"
                      << text;
  // GN_SCREEN_CHECK_OBJECTS=1: the touchable elements on screen beside it, for writing scripts.
  if (const char* list = std::getenv("GN_SCREEN_CHECK_OBJECTS"); list && *list == '1') {
    // Only the last extension is exchanged, so "login.findings.txt" leads to
    // "login.findings.objects.txt".
    std::ofstream objects(std::filesystem::path(file).replace_extension(".objects.txt"));
    for (const std::string& path : ScreenCheck::TouchablePaths()) objects << path << "\n";
  }
  if (open.empty()) return true;
  for (const ScreenFinding* f : open) Logger::Log(LogType::Warning, "screen check: " + f->Line());
  // The open findings have been logged and written by now; report-only mode skips nothing but the
  // failure.
  if (checkReportOnly_) return true;
  std::string why = "the screen check found " + std::to_string(open.size()) + " finding(s) not accepted (" + file +
                    "): " + open[0]->Line();
  // The message quotes the first finding and counts the others: three open ones end in "(and 2
  // more)".
  if (open.size() > 1) why += " (and " + std::to_string(open.size() - 1) + " more)";
  Fail(c, why);
  return false;
}

}  // namespace engine
