#pragma once
// A script of player actions for scripted runs and integration tests, one
// command a line ('#' starts a comment):
//   wait NAME [FRAMES]   until an active object of that name (or path) is on
//                        screen, at most FRAMES frames (default 600)
//   tap NAME             a touch down and up, a frame apart, at the on-screen
//                        centre of the named object
//   tapif NAME [FRAMES]  the same, 45 frames after the object shows (a popup
//                        opens first), if it shows within FRAMES frames
//                        (default 60); passed by when it does not (a popup
//                        that only some draws bring)
//   swipe NAME DX DY     a finger put on the named object's centre, drawn
//                        by (DX, DY) pixels over 20 frames and lifted
//   type TEXT            the text typed into the focused input field
//   submit               ends the editing of the focused input field
//   back                 the back key, down and up
//   play perfect         plays the running chart through the touch input, as
//   play miss            fingers would, from the notes the play has loaded:
//   play mix P G B M     every note hit at its time at its lane's centre
//                        (holds held, slides followed), none hit, or P, G, B
//                        and M of every hundred notes judged perfect (the
//                        game's SuperPerfect: at the lane's centre), great
//                        (Perfect: off the centre), good (Good: late) and
//                        miss, chosen in a fixed order; waits (at most 3600
//                        frames) for a play to run, and ends when it ends
//   frames N             N frames pass
//   shot FILE            the last drawn frame written as a PNG
//   server PATH [BODY]   a POST of BODY (the rest of the line) to PATH of the
//                        run's script server (the stand-in server's test
//                        interface), waited for; fails unless answered 2xx
//   check [NAME]         the screen check (engine/ui/screen_check.h) of the
//                        last drawn frame, its findings written to
//                        NAME.findings.txt (default check-LINE) in the shot
//                        folder; every shot runs it too, its findings beside
//                        the screenshot (FILE with .findings.txt for its
//                        extension). A finding not accepted fails the script
//                        (GN_SCREEN_CHECK_OBJECTS=1 also lists the touchable
//                        elements on screen in FILE.objects.txt beside it)
//   accept [RULE] PATH REASON
//                        findings of the object at PATH (its path or the
//                        end of it, "Popup/BtnOk"; a part "*" stands for any
//                        one name, "Content/*/Label"; quoted when it holds a
//                        space), of one rule (covered, text-cut, contrast,
//                        off-screen, missing-text) or of any, are accepted
//                        for the reason given, anywhere in the script (and
//                        in commands parsed later into the same script)
//   accepts FILE         the accept lines of FILE, beside the script (the
//                        roads share theirs in screen_accepts.txt)
// Touches and keys go through the engine's input injection, so they reach
// the game as a player's would. NAME is first looked for among canvas
// objects, then through the object finder the game installs (the sprite
// kit's widgets, at the point where the kit's touch camera shows them). A
// command that cannot be done (an object that never shows, a tap on nothing)
// ends the script with a clear error.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/screen_check.h"

namespace engine {

class GameObject;
class WebRequest;

class InputScript {
 public:
  // What a "play" command asks the game to play.
  struct PlayRequest {
    enum class Mode { Perfect, Miss, Mix } mode = Mode::Perfect;
    // Of every hundred notes: perfect, great, good, miss (they add up to 100).
    int32_t mix[4] = {100, 0, 0, 0};
  };
  struct Command {
    std::string verb;
    std::string argument;
    int64_t count = 0;
    float dx = 0, dy = 0;  // a swipe's distances
    PlayRequest play;      // a "play" command's request
    int line = 0;
  };

  // Parses the text; false with the error for a line it cannot read.
  bool Parse(const std::string& text, std::string* error);
  bool Load(const std::string& path, std::string* error);

  // Called once before each frame: does what the current command asks of
  // this frame. False once the script has ended (done or failed).
  bool BeforeFrame();
  bool Done() const { return next_ >= commands_.size() && phase_ == 0; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Screenshot() const { return folder_; }
  // Screenshots of relative names go to this folder.
  void SetShotFolder(std::string folder) { folder_ = std::move(folder); }
  const std::vector<std::string>& ShotsWritten() const { return shots_; }
  // The address "server" commands post to ("http://127.0.0.1:N"); without
  // one a "server" command fails.
  void SetServer(std::string base) { server_ = std::move(base); }
  size_t Position() const { return next_; }

  // The screen check's accepted findings: a path, a rule (or any), a reason.
  struct Accept {
    std::string path;
    std::string rule;  // empty: any rule
    std::string reason;
    int line = 0;
  };
  const std::vector<Accept>& Accepts() const { return accepts_; }
  // Findings of checks (at shots and "check" lines) that no accept covers,
  // and whether they fail the script (they do unless only reported).
  const std::vector<ScreenFinding>& UnacceptedFindings() const { return unaccepted_; }
  void SetScreenCheckReportOnly(bool v) { checkReportOnly_ = v; }
  // The accept covering a finding, or none.
  const Accept* AcceptFor(const ScreenFinding& finding) const;

  // Where a finger touching a named object lands, for objects the canvas
  // search does not know (the game installs it: the sprite kit's widgets).
  // Pixels, origin bottom left; none when the object is not on screen.
  using ObjectFinder = std::function<std::optional<Vector2>(const std::string& name)>;
  static void SetObjectFinder(ObjectFinder finder);

  // The "play" verb: the game's player of the request above.
  struct Player {
    // Starts playing the running chart; false (with the reason) while there
    // is no play to play.
    std::function<bool(const PlayRequest& request, std::string* why)> start;
    // Called before each frame once started; true when the play has ended.
    std::function<bool()> step;
  };
  static void SetPlayer(Player player);

  // The on-screen centre of an object's rectangle, in pixels; none when it
  // is on no canvas.
  static std::optional<Vector2> ScreenCentre(const GameObject& object);
  // The frame drawn last, written as a PNG.
  static bool SaveShot(const std::string& path, std::string* error);

 private:
  void Fail(const Command& c, const std::string& why);
  // Where the named object is touched: a canvas object, else the finder's.
  static std::optional<Vector2> Locate(const std::string& name);
  static bool ParsePlay(Command& c, std::string* error);
  // The "play" command's frame: false when it failed.
  bool PlayFrame(const Command& c);
  std::vector<Command> commands_;
  size_t next_ = 0;
  int phase_ = 0;  // within a command: frames waited, or the touch's step
  int64_t waited_ = 0;
  int seen_ = 0;  // frames a "tapif" object has been on screen
  Vector2 touchAt_{};
  std::string error_;
  std::string folder_;
  std::vector<std::string> shots_;
  std::string server_;
  std::shared_ptr<WebRequest> request_;  // the "server" command's request in flight

  // The screen check's part: an "accept" line read; a check run and its
  // findings written to `file`, false (the script failed) on a finding
  // not accepted.
  bool ParseAccept(const Command& c, std::string* error);
  bool RunScreenCheck(const Command& c, const std::string& file);
  std::vector<Accept> accepts_;
  std::string source_;  // the file the script was loaded from
  std::vector<ScreenFinding> unaccepted_;
  bool checkReportOnly_ = false;
};

}  // namespace engine
