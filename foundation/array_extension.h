#pragma once
// Static helpers for arrays and lists: searching a range, index arrays (plain,
// shuffled, or a random pick of unique indexes), shuffles, trimming and a
// stable insertion sort; beside them the gzip header test of a header map and
// plain value tuples.
//
// Arrays that may be absent are passed as pointers (`std::vector<T>*`, none is
// nullptr); lists are passed by reference. The number forms cover the ten
// number types below; the class form takes arrays of std::shared_ptr and
// compares identity.
//
// Random sources: the array shuffle and the unique-index pick draw from
// SystemExtension's shared generator, or from a source given as the last
// argument with `RandomRange(min, max)` (an integer in [min, max)) and
// `RandomValue()` (a double in [0, 1)); the list shuffle draws from this
// class's own generator.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/collection_exceptions.h"
#include "foundation/format.h"
#include "foundation/system_extension.h"

namespace gn::Ext::Collection {

// The ten element types of the number forms.
template <class T>
concept ArrayNumber = std::same_as<T, int8_t> || std::same_as<T, uint8_t> || std::same_as<T, int16_t> ||
                      std::same_as<T, uint16_t> || std::same_as<T, int32_t> || std::same_as<T, uint32_t> ||
                      std::same_as<T, int64_t> || std::same_as<T, uint64_t> || std::same_as<T, float> ||
                      std::same_as<T, double>;

// A source of uniformly drawn integers in [min, max).
template <class R>
concept RandomRangeSource = requires(R& r, int32_t bound) {
  { r.RandomRange(bound, bound) } -> std::convertible_to<int32_t>;
};
// ... that also draws doubles in [0, 1).
template <class R>
concept RandomSource = RandomRangeSource<R> && requires(R& r) {
  { r.RandomValue() } -> std::convertible_to<double>;
};

class ArrayExtension {
 public:
  // SystemExtension's shared generator (main thread) as a random source.
  struct SystemRandom {
    int32_t RandomRange(int32_t min, int32_t max) const { return SystemExtension::RandomRange(min, max); }
    double RandomValue() const { return SystemExtension::RandomValue(); }
  };

  // Converts an index into the element type.
  template <class T>
  class INumberPolicy {
   public:
    virtual ~INumberPolicy() = default;
    virtual T ToValue(int32_t number) const = 0;
  };
  template <class T>
  class NumberPolicy : public INumberPolicy<T> {
   public:
    T ToValue(int32_t number) const override { return static_cast<T>(number); }
  };
  using NumberPolicy_sbyte = NumberPolicy<int8_t>;
  using NumberPolicy_byte = NumberPolicy<uint8_t>;
  using NumberPolicy_short = NumberPolicy<int16_t>;
  using NumberPolicy_ushort = NumberPolicy<uint16_t>;
  using NumberPolicy_int = NumberPolicy<int32_t>;
  using NumberPolicy_uint = NumberPolicy<uint32_t>;
  using NumberPolicy_long = NumberPolicy<int64_t>;
  using NumberPolicy_ulong = NumberPolicy<uint64_t>;
  using NumberPolicy_float = NumberPolicy<float>;
  using NumberPolicy_double = NumberPolicy<double>;

  static inline const NumberPolicy_sbyte numberPolicy_sbyte{};
  static inline const NumberPolicy_byte numberPolicy_byte{};
  static inline const NumberPolicy_short numberPolicy_short{};
  static inline const NumberPolicy_ushort numberPolicy_ushort{};
  static inline const NumberPolicy_int numberPolicy_int{};
  static inline const NumberPolicy_uint numberPolicy_uint{};
  static inline const NumberPolicy_long numberPolicy_long{};
  static inline const NumberPolicy_ulong numberPolicy_ulong{};
  static inline const NumberPolicy_float numberPolicy_float{};
  static inline const NumberPolicy_double numberPolicy_double{};

  // The element type's name as the messages show it.
  template <ArrayNumber T>
  static std::string_view TypeName() {
    if constexpr (std::same_as<T, int8_t>) return "SByte";
    if constexpr (std::same_as<T, uint8_t>) return "Byte";
    if constexpr (std::same_as<T, int16_t>) return "Int16";
    if constexpr (std::same_as<T, uint16_t>) return "UInt16";
    if constexpr (std::same_as<T, int32_t>) return "Int32";
    if constexpr (std::same_as<T, uint32_t>) return "UInt32";
    if constexpr (std::same_as<T, int64_t>) return "Int64";
    if constexpr (std::same_as<T, uint64_t>) return "UInt64";
    if constexpr (std::same_as<T, float>) return "Single";
    if constexpr (std::same_as<T, double>) return "Double";
  }

  // --- Range search over [startIdx, endIdx) -------------------------------
  // endIdx is not checked against the length: a scan that reaches past the
  // end fails with the index-out-of-range failure unless it matched before.

  template <ArrayNumber T>
  static int32_t IndexOf(const std::vector<T>* array, int32_t startIdx, int32_t endIdx, std::type_identity_t<T> value) {
    CheckSearch(array, startIdx, endIdx, "INDEXOF_", value, TypeName<T>());
    for (int32_t i = startIdx; i < endIdx; ++i)
      if (At(*array, i) == value) return i;
    return -1;
  }
  template <ArrayNumber T>
  static int32_t LastIndexOf(const std::vector<T>* array, int32_t startIdx, int32_t endIdx,
                             std::type_identity_t<T> value) {
    CheckSearch(array, startIdx, endIdx, "INDEXOF_", value, TypeName<T>());
    for (int32_t i = endIdx - 1; i >= startIdx; --i)
      if (At(*array, i) == value) return i;
    return -1;
  }
  template <ArrayNumber T>
  static bool Contains(const std::vector<T>* array, int32_t startIdx, int32_t endIdx, std::type_identity_t<T> value) {
    return IndexOf(array, startIdx, endIdx, value) != -1;
  }

  // The class form: the very same object, not an equal one.
  template <class T>
  static int32_t IndexOf(const std::vector<std::shared_ptr<T>>* array, int32_t startIdx, int32_t endIdx,
                         const std::shared_ptr<T>& value) {
    CheckSearch(array, startIdx, endIdx, "INDEXOF(CLASS)_", ObjectText(value), TypeNameOf(typeid(T)));
    for (int32_t i = startIdx; i < endIdx; ++i)
      if (At(*array, i).get() == value.get()) return i;
    return -1;
  }
  template <class T>
  static int32_t LastIndexOf(const std::vector<std::shared_ptr<T>>* array, int32_t startIdx, int32_t endIdx,
                             const std::shared_ptr<T>& value) {
    CheckSearch(array, startIdx, endIdx, "INDEXOF(CLASS)_", ObjectText(value), TypeNameOf(typeid(T)));
    for (int32_t i = endIdx - 1; i >= startIdx; --i)
      if (At(*array, i).get() == value.get()) return i;
    return -1;
  }
  template <class T>
  static bool Contains(const std::vector<std::shared_ptr<T>>* array, int32_t startIdx, int32_t endIdx,
                       const std::shared_ptr<T>& value) {
    return IndexOf(array, startIdx, endIdx, value) != -1;
  }

  // --- Index arrays ------------------------------------------------------

  // [0, 1, ..., count - 1] in the element type; empty when count < 1. A
  // fractional count is truncated toward zero.
  template <class T>
  static std::vector<T> ToIndexArray(T count, const INumberPolicy<T>& parser) {
    if (!(count >= 1)) return {};
    if (static_cast<long double>(count) > std::numeric_limits<int32_t>::max())
      throw OverflowException("Arithmetic operation resulted in an overflow.");
    const auto n = static_cast<int32_t>(count);
    std::vector<T> values(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) values[static_cast<size_t>(i)] = parser.ToValue(i);
    return values;
  }
  template <ArrayNumber T>
  static std::vector<T> ToIndexArray(T count) {
    return ToIndexArray(count, PolicyFor<T>());
  }

  // ToIndexArray shuffled in place by the array shuffle.
  template <class T, RandomRangeSource Random>
  static std::vector<T> ToIndexArrayWithRandom(T count, const INumberPolicy<T>& parser, Random& random) {
    std::vector<T> values = ToIndexArray(count, parser);
    Shuffle(&values, random);
    return values;
  }
  template <ArrayNumber T, RandomRangeSource Random>
  static std::vector<T> ToIndexArrayWithRandom(T count, Random& random) {
    return ToIndexArrayWithRandom(count, PolicyFor<T>(), random);
  }
  template <class T>
  static std::vector<T> ToIndexArrayWithRandom(T count, const INumberPolicy<T>& parser) {
    SystemRandom random;
    return ToIndexArrayWithRandom(count, parser, random);
  }
  template <ArrayNumber T>
  static std::vector<T> ToIndexArrayWithRandom(T count) {
    SystemRandom random;
    return ToIndexArrayWithRandom(count, PolicyFor<T>(), random);
  }

  // A random number (countMin to countMax, rounded half to even) of unique
  // random indexes from [startIndex, endIndex).
  template <RandomSource Random>
  static std::vector<int32_t> ToIndexArrayAdvanced(int32_t countMin, int32_t countMax, int32_t startIndex,
                                                   int32_t endIndex, Random& random) {
    if (endIndex < startIndex || countMax < countMin || countMin < 0 || startIndex < 0)
      throw ArgumentException(Format("GENERATE_UNIQUE_RANDOM_INDEXES_FAILED:INVALID_ARGS:C_MIN:{0}, C_MAX:{1}, S:{2}, E:{3}",
                                     countMin, countMax, startIndex, endIndex));
    const int32_t range = endIndex - startIndex;
    if (range < countMax)
      throw ArgumentException(Format(
          "GENERATE_UNIQUE_RANDOM_INDEXES_FAILED:CANT_GENERATE:RANDOM_RANGE:{0}, C_MIN:{1}, C_MAX:{2}, S:{3}, E:{4}", range,
          countMin, countMax, startIndex, endIndex));
    const double drawn = static_cast<double>(random.RandomValue()) * (countMax - countMin) + countMin;
    const auto count = static_cast<int32_t>(std::nearbyint(drawn));
    if (count < 1) return {};
    std::vector<int32_t> indexes(static_cast<size_t>(range));
    for (int32_t i = 0; i < range; ++i) indexes[static_cast<size_t>(i)] = startIndex + i;
    Shuffle(&indexes, random);
    indexes.resize(static_cast<size_t>(count));
    return indexes;
  }
  static std::vector<int32_t> ToIndexArrayAdvanced(int32_t countMin, int32_t countMax, int32_t startIndex,
                                                   int32_t endIndex) {
    SystemRandom random;
    return ToIndexArrayAdvanced(countMin, countMax, startIndex, endIndex, random);
  }

  // --- Shuffles and trimming ---------------------------------------------

  // Array shuffle (forward Fisher-Yates); nothing for an absent array.
  template <class T, RandomRangeSource Random>
  static void Shuffle(std::vector<T>* array, Random& random) {
    if (array == nullptr) return;
    const auto n = static_cast<int32_t>(array->size());
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = random.RandomRange(i, n);
      std::swap((*array)[static_cast<size_t>(i)], (*array)[static_cast<size_t>(j)]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>* array) {
    SystemRandom random;
    Shuffle(array, random);
  }

  // List shuffle (backward Fisher-Yates) with this class's own generator,
  // seeded from the clock. Main thread only.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    auto m = static_cast<int32_t>(list.size());
    while (m > 1) {
      const int32_t k = NextListIndex(m);
      m -= 1;
      T first = list[static_cast<size_t>(k)];
      T second = list[static_cast<size_t>(m)];
      list[static_cast<size_t>(k)] = std::move(second);
      list[static_cast<size_t>(m)] = std::move(first);
    }
  }

  // A new array of count elements from start; none for an absent array.
  template <class T>
  static std::optional<std::vector<T>> Trim(const std::vector<T>* array, int32_t start, int32_t count) {
    if (array == nullptr) return std::nullopt;
    if (start < 0 || count < 0 || int64_t{start} + count > static_cast<int64_t>(array->size()))
      throw ArgumentOutOfRangeException("Index was outside the bounds of the array.");
    return std::vector<T>(array->begin() + start, array->begin() + start + count);
  }

  // Stable in-place insertion sort: only a strictly positive comparison moves
  // an element.
  template <class T>
  static void InsertionSort(std::vector<T>* list, const std::function<int32_t(const T&, const T&)>& comparison) {
    if (list == nullptr) throw ArgumentNullException("ARRAY_EXTENSION:LIST_IS_NULL");
    if (!comparison) throw ArgumentNullException("ARRAY_EXTENSION:COMPARISON_IS_NULL");
    std::vector<T>& items = *list;
    for (size_t i = 1; i < items.size(); ++i) {
      T item = std::move(items[i]);
      size_t j = i;
      while (j > 0 && comparison(items[j - 1], item) > 0) {
        items[j] = std::move(items[j - 1]);
        --j;
      }
      items[j] = std::move(item);
    }
  }

 private:
  template <ArrayNumber T>
  static const INumberPolicy<T>& PolicyFor() {
    if constexpr (std::same_as<T, int8_t>) return numberPolicy_sbyte;
    if constexpr (std::same_as<T, uint8_t>) return numberPolicy_byte;
    if constexpr (std::same_as<T, int16_t>) return numberPolicy_short;
    if constexpr (std::same_as<T, uint16_t>) return numberPolicy_ushort;
    if constexpr (std::same_as<T, int32_t>) return numberPolicy_int;
    if constexpr (std::same_as<T, uint32_t>) return numberPolicy_uint;
    if constexpr (std::same_as<T, int64_t>) return numberPolicy_long;
    if constexpr (std::same_as<T, uint64_t>) return numberPolicy_ulong;
    if constexpr (std::same_as<T, float>) return numberPolicy_float;
    if constexpr (std::same_as<T, double>) return numberPolicy_double;
  }

  template <class Array, class Value>
  static void CheckSearch(const Array* array, int32_t startIdx, int32_t endIdx, std::string_view prefix,
                          const Value& value, std::string_view typeName) {
    if (array == nullptr)
      throw ArgumentNullException(std::string(prefix) +
                                  Format("ARRAY_IS_NULL! START:{0}, END:{1}, VALUE:{2}, TYPE:{3}", startIdx, endIdx, value, typeName));
    if (startIdx < 0)
      throw ArgumentException(std::string(prefix) +
                              Format("INVALID_ARGS! START:{0}, END:{1}, VALUE:{2}, TYPE:{3}", startIdx, endIdx, value, typeName));
  }

  template <class E>
  static const E& At(const std::vector<E>& array, int32_t i) {
    if (i >= static_cast<int32_t>(array.size())) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return array[static_cast<size_t>(i)];
  }

  template <class T>
  static std::string ObjectText(const std::shared_ptr<T>& value) {
    return value ? TypeNameOf(typeid(T)) : std::string();
  }
  static std::string TypeNameOf(const std::type_info& type);
  static int32_t NextListIndex(int32_t bound);
};

// Whether a response's headers say its body is gzip data.
class ExtentionDictionary {
 public:
  template <class Map>
  static bool HasGZIPHeader(const Map& headers) {
    auto it = headers.find("CONTENT-TYPE");
    return it != headers.end() && it->second == "application/x-gzip";
  }
};

// Plain value tuples.
template <class... T>
struct Tuple;

template <class T1, class T2>
struct Tuple<T1, T2> {
  Tuple(T1 v1, T2 v2) : _1(std::move(v1)), _2(std::move(v2)) {}
  T1 _1;
  T2 _2;
};

template <class T1, class T2, class T3>
struct Tuple<T1, T2, T3> {
  Tuple(T1 v1, T2 v2, T3 v3) : _1(std::move(v1)), _2(std::move(v2)), _3(std::move(v3)) {}
  T1 _1;
  T2 _2;
  T3 _3;
};

template <class T1, class T2, class T3, class T4>
struct Tuple<T1, T2, T3, T4> {
  Tuple(T1 v1, T2 v2, T3 v3, T4 v4) : _1(std::move(v1)), _2(std::move(v2)), _3(std::move(v3)), _4(std::move(v4)) {}
  T1 _1;
  T2 _2;
  T3 _3;
  T4 _4;
};

}  // namespace gn::Ext::Collection
