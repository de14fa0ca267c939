// Where lines sit inside a label's box.
#pragma once

namespace zk {

enum class TextHAlignment { kLeft, kCenter, kRight };
enum class TextVAlignment { kTop, kCenter, kBottom };

}  // namespace zk
