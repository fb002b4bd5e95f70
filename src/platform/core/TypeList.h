#pragma once
// A list of types as one compile-time value, and the few operations the field kinds need:
// asking whether a type is in a list, mapping a list through a trait, dropping repeats,
// and spelling a list out as the arguments of a template (std::variant<...>).
#include <type_traits>

namespace platform {

template <class... T>
struct TypeList {};

template <class List, class T>
inline constexpr bool kInTypeList = false;
template <class... L, class T>
inline constexpr bool kInTypeList<TypeList<L...>, T> = (std::is_same_v<L, T> || ...);

template <class List, class T>
inline constexpr int kCountInTypeList = 0;
template <class... L, class T>
inline constexpr int kCountInTypeList<TypeList<L...>, T> = (0 + ... + (std::is_same_v<L, T> ? 1 : 0));

namespace type_list_detail {

template <template <class> class F, class List>
struct Map;
template <template <class> class F, class... L>
struct Map<F, TypeList<L...>> {
  using type = TypeList<F<L>...>;
};

template <class Done, class... Rest>
struct Unique {
  using type = Done;
};
template <class... Done, class T, class... Rest>
struct Unique<TypeList<Done...>, T, Rest...>
    : Unique<std::conditional_t<kInTypeList<TypeList<Done...>, T>, TypeList<Done...>, TypeList<Done..., T>>,
             Rest...> {};

template <template <class...> class Target, class List>
struct Apply;
template <template <class...> class Target, class... L>
struct Apply<Target, TypeList<L...>> {
  using type = Target<L...>;
};

}  // namespace type_list_detail

// TypeList<F<T>...> for each T of List.
template <template <class> class F, class List>
using MapTypeList = typename type_list_detail::Map<F, List>::type;

// List without repeats; each type keeps the place of its first occurrence.
template <class List>
struct UniqueTypeListOf;
template <class... L>
struct UniqueTypeListOf<TypeList<L...>> : type_list_detail::Unique<TypeList<>, L...> {};
template <class List>
using UniqueTypeList = typename UniqueTypeListOf<List>::type;

// Target<T...> for the types of List.
template <template <class...> class Target, class List>
using ApplyTypeList = typename type_list_detail::Apply<Target, List>::type;

}  // namespace platform
