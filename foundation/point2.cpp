/*
 * Renders both point types as text, using the same brace layout.
 */
#include "foundation/point2.h"

#include "foundation/format.h"

namespace gn::Ext {

std::string Point2::ToString() const { return Format("{{x:{0}, y:{1}}}", x, y); }

std::string Point2f::ToString() const { return Format("{{x:{0}, y:{1}}}", x, y); }

}  // namespace gn::Ext
