#include "barcode/draw/kept_measures.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <variant>

namespace kalvo {
namespace {

struct Kept {
  std::variant<std::shared_ptr<const CellTable>, int> value;
  uint64_t used = 0;
};

class Measures {
 public:
  template <class T>
  const T* Find(const std::string& key, T& out) {
    std::lock_guard lock(mutex_);
    const auto it = kept_.find(key);
    if (it == kept_.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second.value);
    if (value == nullptr) return nullptr;
    it->second.used = ++clock_;
    out = *value;
    return &out;
  }

  void Keep(std::string key, std::variant<std::shared_ptr<const CellTable>, int> value) {
    std::lock_guard lock(mutex_);
    if (kept_.size() >= kKeptMeasuresLimit && !kept_.contains(key)) {
      // The least recently used goes; a search over the few kept is cheap
      // next to the measuring that fills a place.
      auto oldest = kept_.begin();
      for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->second.used < oldest->second.used) oldest = it;
      kept_.erase(oldest);
    }
    Kept& k = kept_[std::move(key)];
    k.value = std::move(value);
    k.used = ++clock_;
  }

  size_t Size() {
    std::lock_guard lock(mutex_);
    return kept_.size();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, Kept> kept_;
  uint64_t clock_ = 0;
};

Measures& AllMeasures() {
  static Measures measures;
  return measures;
}

}  // namespace

namespace {

// The bytes of a LOGFONT (either form), its face name cleared after its
// terminator: what follows it decides nothing.
template <class LogFont>
std::string KeyOf(LogFont font, bool grey, char what) {
  size_t name = 0;
  while (name < LF_FACESIZE && font.lfFaceName[name] != 0) ++name;
  std::fill(font.lfFaceName + name, font.lfFaceName + LF_FACESIZE, 0);
  std::string key;
  key.reserve(sizeof font + 2 + 32);  // room for a text after it, for a width's key
  key.assign(reinterpret_cast<const char*>(&font), sizeof font);
  key += grey ? 'g' : 'b';
  key += what;
  return key;
}

}  // namespace

std::string MeasureKey(const LOGFONTA& font, bool grey, char what) { return KeyOf(font, grey, what); }

std::optional<std::string> MeasureKey(HDC dc, char what) {
  if (GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) != GM_COMPATIBLE || GetTextCharacterExtra(dc) != 0)
    return std::nullopt;
  // The wide form: a face name the code page cannot spell stays itself.
  LOGFONTW font{};
  const HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
  if (selected == nullptr || GetObjectW(selected, sizeof font, &font) != sizeof font) return std::nullopt;
  BITMAP bitmap{};
  const HGDIOBJ target = GetCurrentObject(dc, OBJ_BITMAP);
  const bool grey = target != nullptr && GetObjectA(target, sizeof bitmap, &bitmap) == sizeof bitmap &&
                    bitmap.bmBitsPixel >= 24;
  return KeyOf(font, grey, what);
}

std::shared_ptr<const CellTable> KeptCells(const std::string& key) {
  std::shared_ptr<const CellTable> table;
  AllMeasures().Find(key, table);
  return table;
}

void KeepCells(const std::string& key, std::shared_ptr<const CellTable> table) {
  AllMeasures().Keep(key, std::move(table));
}

std::string WidthKey(std::string fontKey, std::string_view text) {
  fontKey += '\0';
  fontKey += text;
  return fontKey;
}

std::optional<int> KeptWidth(const std::string& key) {
  int width = 0;
  if (AllMeasures().Find(key, width) == nullptr) return std::nullopt;
  return width;
}

void KeepWidth(std::string key, int width) { AllMeasures().Keep(std::move(key), width); }

size_t KeptMeasures() { return AllMeasures().Size(); }

}  // namespace kalvo
