#pragma once
// A profile view built in code for the screens that list pictures: the face,
// the tier frame (sprite 0 plain, 1 highlighted), the major, lock and new
// badges and, when asked, the name below. Each part is a child named as the
// view finds it ("Face", "Tier", "Major", "Lock", "New", "Name").

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/ui_builder.h"

namespace gn {

class Profile;
class NickName;

// Makes `name` under `parent`, `size` square at `position`, holding the view.
Profile* BuildProfileView(engine::GameObject& parent, std::string name, engine::Vector2 size,
                          engine::Vector2 position, bool withName);

}  // namespace gn

namespace gn {

// Makes `name` under `parent` at `place`, holding a nickname view: the plain
// name ("Normal/Text") and, for a special user, the icon with its effect
// marks before the coloured name ("Special/SpecialUser", "Special/Text").
// Both texts read rich text: the view escapes the name's own markup.
NickName* BuildNickNameView(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                            int fontSize);

}  // namespace gn
