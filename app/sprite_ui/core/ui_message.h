#pragma once
// Messages by name from the sprite kit's touch camera and root to the
// components of an object ("OnPress", "OnClick", "OnDrag", "OnDrop",
// "OnSelect", "OnInput", "OnKey", or any broadcast name). A component answers
// them by deriving from UIMessageReceiver; no receiver is required.

#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace gn {

struct UIMessageArg {
  enum class Kind : int32_t { None = 0, Bool = 1, Vector2 = 2, Object = 3, Text = 4, Key = 5, Int = 6, Component = 7 };
  Kind kind = Kind::None;
  bool boolValue = false;
  int32_t intValue = 0;
  engine::Vector2 vector;
  engine::GameObject* object = nullptr;
  engine::Component* component = nullptr;  // a component handed over, such as a finished tween
  std::string_view text;
  engine::KeyCode key = engine::KeyCode::None;

  static UIMessageArg None() { return {}; }
  static UIMessageArg Bool(bool v) { UIMessageArg a; a.kind = Kind::Bool; a.boolValue = v; return a; }
  static UIMessageArg Vector(engine::Vector2 v) { UIMessageArg a; a.kind = Kind::Vector2; a.vector = v; return a; }
  static UIMessageArg Object(engine::GameObject* go) { UIMessageArg a; a.kind = Kind::Object; a.object = go; return a; }
  static UIMessageArg Of(engine::Component* c) {
    UIMessageArg a;
    a.kind = Kind::Component;
    a.component = c;
    a.object = c != nullptr ? c->gameObject() : nullptr;
    return a;
  }
  static UIMessageArg Text(std::string_view t) { UIMessageArg a; a.kind = Kind::Text; a.text = t; return a; }
  static UIMessageArg Int(int32_t v) {
    UIMessageArg a;
    a.kind = Kind::Int;
    a.intValue = v;
    return a;
  }
  static UIMessageArg Key(engine::KeyCode k) { UIMessageArg a; a.kind = Kind::Key; a.key = k; return a; }
};

class UIMessageReceiver {
 public:
  virtual ~UIMessageReceiver() = default;
  virtual void OnUIMessage(std::string_view name, const UIMessageArg& arg) = 0;
};

// Delivers a message to every live receiver component on the object.
void SendUIMessage(engine::GameObject* go, std::string_view name, const UIMessageArg& arg);

}  // namespace gn
