/* The companion module zelmo_strings: the vector of move names that
 * Cube.apply_moves takes, as the class StringVector.
 *
 * _zelmo declares std::vector<std::string> but cannot build one. This module
 * shares its type table, so a StringVector is accepted wherever _zelmo
 * expects the vector:
 *
 *   cube.apply_moves(StringVector(["R", "U", "R'", "U'"]))
 *
 * The allocator is written out so that the type mangles to the name _zelmo
 * uses, _p_std__vectorT_std__string_std__allocatorT_std__string_t_t; without
 * it the two modules would not recognise each other's vectors.
 */

%module zelmo_strings

%include "runtime_guards.i"

%include <std_string.i>
%include <std_vector.i>

/* What a Python caller does not need and could not use safely: begin, end,
 * rbegin and rend hand out iterators that know no end and read past it;
 * insert and erase take such iterators, and with another vector's or with
 * end() write or free out of bounds; get_allocator's result has no class,
 * so it leaked with a notice on stdout. Python code builds and edits the
 * list by index and slice, append, pop and clear, and walks it with
 * iterator() or a for loop. */
%define ZELMO_VECTOR std::vector<std::string, std::allocator<std::string> > %enddef
%ignore ZELMO_VECTOR::begin;
%ignore ZELMO_VECTOR::end;
%ignore ZELMO_VECTOR::rbegin;
%ignore ZELMO_VECTOR::rend;
%ignore ZELMO_VECTOR::insert;
%ignore ZELMO_VECTOR::erase;
%ignore ZELMO_VECTOR::get_allocator;

/* front, back and pop_back of an empty vector are undefined in C++ (they
 * crashed); here they raise IndexError like pop() and leave it unchanged. */
%define ZELMO_NOT_EMPTY(member)
%exception ZELMO_VECTOR::member {
  ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
  if (arg1->empty()) {
    PyErr_SetString(PyExc_IndexError, "member from empty container");
    SWIG_fail;
  }
  try {
    $action
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}
%enddef
ZELMO_NOT_EMPTY(front)
ZELMO_NOT_EMPTY(back)
ZELMO_NOT_EMPTY(pop_back)

/* An iterator holds the vector's begin and end from when it was made; after
 * the vector grows, shrinks or moves (append, clear, reserve, or deleting
 * it) they point into freed memory, and reading through them did. Reading
 * now first checks that the vector behind the iterator's sequence is still
 * there with the same bounds, and the iterator itself. Stepping only
 * compares those pointers and reads nothing. */
%fragment("zelmo_vector_iterator", "header", fragment="SwigPyIterator_T",
          fragment="zelmo_iterator_guards") %{
namespace swig {
template <>
PyObject *SwigPyForwardIteratorClosed_T<std::vector<std::string>::iterator>::value() const {
  void *found = nullptr;
  PyObject *seq = this->*member_of(zelmo::swig_guards::iterator_sequence());
  int res = SWIG_ConvertPtr(seq, &found,
      SWIGTYPE_p_std__vectorT_std__string_std__allocatorT_std__string_t_t, 0);
  // Finding the vector may run Python code, which may destroy this iterator.
  if (!zelmo::swig_guards::arguments_intact("SwigPyIterator_value")) return nullptr;
  auto *vector = static_cast<std::vector<std::string> *>(found);
  if (!SWIG_IsOK(res) || !vector || vector->begin() != begin || vector->end() != end) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_RuntimeError, "StringVector changed during iteration");
    return nullptr;
  }
  if (base::current == end) {
    base::raise_stop_iteration();
    return nullptr;
  }
  return from(static_cast<value_type const &>(*base::current));
}
}  // namespace swig
%}
%fragment("zelmo_vector_iterator");

/* Building a vector from Python. The library checked an iterable by walking
 * it, then walked it again to convert it: a generator or any other one-pass
 * iterable came out empty. It also found the pointer object of an argument
 * by a recursive walk through "this", which never ended on an object whose
 * "this" is itself. Here an argument is either one of our vectors (found
 * through the bounded walk) or any other iterable, which overload
 * resolution accepts unread and conversion reads once, wholly: every item
 * must be a str, or nothing is built. */
%fragment("zelmo_names", "header", fragment="StdVectorTraits",
          fragment="SWIG_AsVal_std_string", fragment="SWIG_From_std_string") %{
namespace zelmo::swig_guards {

using Names = std::vector<std::string>;

// Whether obj can be iterated, asked without running any of its code.
inline bool looks_iterable(PyObject *obj) {
  return PyIter_Check(obj) || Py_TYPE(obj)->tp_iter || PySequence_Check(obj);
}

// The names in obj, read in one pass; null with an error set.
inline Names *names_from_iterable(PyObject *obj, char const *not_iterable) {
  if (!looks_iterable(obj)) {
    PyErr_SetString(PyExc_TypeError, not_iterable);
    return nullptr;
  }
  PyObject *items = PySequence_Tuple(obj);
  if (!items) return nullptr;
  auto names = std::make_unique<Names>();
  names->reserve(static_cast<std::size_t>(PyTuple_GET_SIZE(items)));
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(items); ++i) {
    PyObject *item = PyTuple_GET_ITEM(items, i);
    std::string name;
    if (!SWIG_IsOK(SWIG_AsVal_std_string(item, &name))) {
      PyErr_Format(PyExc_TypeError, "StringVector items must be str, not %.200s",
                   Py_TYPE(item)->tp_name);
      Py_DECREF(items);
      return nullptr;
    }
    names->push_back(std::move(name));
  }
  Py_DECREF(items);
  return names.release();
}

// What swig::asptr does for our vector: SWIG_OLDOBJ with the vector behind
// a pointer object (or None's null), SWIG_NEWOBJ with a new vector read from
// an iterable, SWIG_OK for an iterable when vector is null (the overload
// check), else SWIG_ERROR.
inline int names_of(PyObject *obj, Names **vector, char const *not_iterable) {
  swig_type_info *type = SWIGTYPE_p_std__vectorT_std__string_std__allocatorT_std__string_t_t;
  if (obj == Py_None) {
    int res = SWIG_ConvertPtr(obj, (void **)vector, type, 0);
    return SWIG_IsOK(res) ? SWIG_OLDOBJ : res;
  }
  if (PyErr_Occurred()) return SWIG_ERROR;  // run no Python code over it
  if (PyObject *found = find_pointer_object(obj)) {
    void *ptr = nullptr;
    int res = convert_chain(found, &ptr, type, 0);
    hold_for_call(found);
    if (vector) *vector = static_cast<Names *>(ptr);
    return SWIG_IsOK(res) ? SWIG_OLDOBJ : SWIG_ERROR;
  }
  if (PyErr_Occurred()) return SWIG_ERROR;
  if (!vector) return looks_iterable(obj) ? SWIG_OK : SWIG_ERROR;
  *vector = names_from_iterable(obj, not_iterable);
  return *vector ? SWIG_NEWOBJ : SWIG_ERROR;
}

// ----- Indexing and slicing, as a list does ------------------------------------
//
// The library read slices with PySlice_GetIndices and ignored its result: a
// bound it could not read (2**100, an object with __index__) left the
// indices unset, and the call changed the vector and then failed with
// SystemError. Keys are read here as list reads them, every bound of every
// slice included, and nothing changes unless the whole operation can be done.

struct Key {
  bool is_slice = false;
  Py_ssize_t index = 0;
  Py_ssize_t start = 0, stop = 0, step = 1;
};

// Reads key, which may run Python code; the size is read only afterwards.
inline Key read_key(PyObject *key) {
  Key read;
  if (PyIndex_Check(key)) {
    read.index = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (read.index == -1 && PyErr_Occurred()) throw python_error_pending();
  } else if (PySlice_Check(key)) {
    read.is_slice = true;
    if (PySlice_Unpack(key, &read.start, &read.stop, &read.step) < 0) throw python_error_pending();
  } else {
    PyErr_Format(PyExc_TypeError, "StringVector indices must be integers or slices, not %.200s",
                 Py_TYPE(key)->tp_name);
    throw python_error_pending();
  }
  return read;
}

// The slice's length, with its bounds made those of the names it covers.
inline Py_ssize_t slice_length(Names const &names, Key &key) {
  return PySlice_AdjustIndices(static_cast<Py_ssize_t>(names.size()), &key.start, &key.stop,
                               key.step);
}

inline std::size_t position(Names const &names, Py_ssize_t index) {
  Py_ssize_t size = static_cast<Py_ssize_t>(names.size());
  if (index < 0) index += size;
  if (index < 0 || index >= size) {
    PyErr_SetString(PyExc_IndexError, "StringVector index out of range");
    throw python_error_pending();
  }
  return static_cast<std::size_t>(index);
}

// Python code run while reading the key or the value may have destroyed the
// vector the call works on.
inline void require_intact(char const *symname) {
  if (!arguments_intact(symname)) throw python_error_pending();
}

inline PyObject *item(Names &names, PyObject *key) {
  Key read = read_key(key);
  require_intact("StringVector___getitem__");
  if (!read.is_slice) return SWIG_From_std_string(names[position(names, read.index)]);
  Py_ssize_t length = slice_length(names, read);
  auto part = std::make_unique<Names>();
  part->reserve(static_cast<std::size_t>(length));
  for (Py_ssize_t i = 0; i < length; ++i) {  // a step past the last item may overflow
    part->push_back(names[static_cast<std::size_t>(read.start + i * read.step)]);
  }
  PyObject *result = SWIG_NewPointerObj(part.get(), SWIGTYPE_p_std__vectorT_std__string_std__allocatorT_std__string_t_t,
                                        SWIG_POINTER_OWN);
  if (!result) throw python_error_pending();
  part.release();
  return result;
}

inline void delete_item(Names &names, PyObject *key) {
  Key read = read_key(key);
  require_intact("StringVector___delitem__");
  if (!read.is_slice) {
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(position(names, read.index)));
    return;
  }
  Py_ssize_t length = slice_length(names, read);
  if (length <= 0) return;
  if (read.step < 0) {  // the same items, walked forwards
    read.start += read.step * (length - 1);
    read.step = -read.step;
  }
  // Moving strings cannot fail, so the vector is compacted in place.
  std::size_t kept = static_cast<std::size_t>(read.start);
  for (std::size_t at = kept; at < names.size(); ++at) {
    Py_ssize_t offset = static_cast<Py_ssize_t>(at) - read.start;
    bool deleted = offset % read.step == 0 && offset / read.step < length;
    if (!deleted) names[kept++] = std::move(names[at]);
  }
  names.erase(names.begin() + static_cast<std::ptrdiff_t>(kept), names.end());
}

// The new items of a slice assignment, read from value before anything changes.
inline Names new_items(PyObject *value, char const *not_iterable) {
  Names *found = nullptr;
  int res = names_of(value, &found, not_iterable);
  if (!SWIG_IsOK(res) || !found) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, not_iterable);
    throw python_error_pending();
  }
  if (SWIG_IsNewObj(res)) {
    Names items = std::move(*found);
    delete found;
    return items;
  }
  return *found;  // a copy, so that v[:] = v reads v whole first
}

inline void set_slice(Names &names, Key read, PyObject *value) {
  Names items = new_items(value, read.step == 1 ? "can only assign an iterable"
                                                : "must assign iterable to extended slice");
  require_intact("StringVector___setitem__");
  Py_ssize_t length = slice_length(names, read);
  if (read.step != 1) {
    if (static_cast<Py_ssize_t>(items.size()) != length) {
      PyErr_Format(PyExc_ValueError,
                   "attempt to assign sequence of size %zd to extended slice of size %zd",
                   static_cast<Py_ssize_t>(items.size()), length);
      throw python_error_pending();
    }
    for (Py_ssize_t i = 0; i < length; ++i) {
      names[static_cast<std::size_t>(read.start + i * read.step)] = std::move(items[static_cast<std::size_t>(i)]);
    }
    return;
  }
  auto low = names.begin() + read.start;
  auto high = names.begin() + std::max(read.start, read.stop);
  if (items.size() == static_cast<std::size_t>(high - low)) {
    std::move(items.begin(), items.end(), low);
    return;
  }
  Names result;  // built whole, then swapped in: a failed allocation changes nothing
  result.reserve(names.size() - static_cast<std::size_t>(high - low) + items.size());
  result.insert(result.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(low));
  result.insert(result.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  result.insert(result.end(), std::make_move_iterator(high), std::make_move_iterator(names.end()));
  names.swap(result);
}

// A new reference, released when it goes out of scope.
struct Owned {
  PyObject *obj;
  ~Owned() { Py_XDECREF(obj); }
};

// The same for v[i:j], as the methods __getslice__, __setslice__ and
// __delslice__ take it: calls f with that slice.
template <class F>
auto with_slice(PyObject *i, PyObject *j, F f) {
  Owned key{PySlice_New(i, j, nullptr)};
  if (!key.obj) throw python_error_pending();
  return f(key.obj);
}

inline void set_item(Names &names, PyObject *key, PyObject *value) {
  Key read = read_key(key);
  if (read.is_slice) return set_slice(names, read, value);
  require_intact("StringVector___setitem__");
  std::size_t at = position(names, read.index);
  std::string name;  // converting a str runs no Python code
  if (!SWIG_IsOK(SWIG_AsVal_std_string(value, &name))) {
    PyErr_Format(PyExc_TypeError, "StringVector items must be str, not %.200s",
                 Py_TYPE(value)->tp_name);
    throw python_error_pending();
  }
  names[at] = std::move(name);
}

}  // namespace zelmo::swig_guards

namespace swig {
template <>
struct traits_asptr<std::vector<std::string> > {
  static int asptr(PyObject *obj, std::vector<std::string> **vector) {
    return zelmo::swig_guards::names_of(obj, vector, "StringVector() argument must be an iterable of str");
  }
};
}  // namespace swig
%}
%fragment("zelmo_names");

/* Indexing, slicing, deleting and assigning items: the library's versions
 * give way to the ones above, which take any key and any value; the
 * library's __getslice__, __setslice__ and __delslice__ remain, as the
 * slices [i:j]. */
%ignore ZELMO_VECTOR::__getitem__;
%ignore ZELMO_VECTOR::__setitem__;
%ignore ZELMO_VECTOR::__delitem__;
%ignore ZELMO_VECTOR::__getslice__;
%ignore ZELMO_VECTOR::__setslice__;
%ignore ZELMO_VECTOR::__delslice__;
%rename(__getitem__) ZELMO_VECTOR::zelmo_item;
%rename(__setitem__) ZELMO_VECTOR::zelmo_set_item;
%rename(__delitem__) ZELMO_VECTOR::zelmo_delete_item;
%rename(__getslice__) ZELMO_VECTOR::zelmo_slice;
%rename(__setslice__) ZELMO_VECTOR::zelmo_set_slice;
%rename(__delslice__) ZELMO_VECTOR::zelmo_delete_slice;
%extend ZELMO_VECTOR {
  PyObject *zelmo_item(PyObject *key) { return zelmo::swig_guards::item(*$self, key); }
  void zelmo_set_item(PyObject *key, PyObject *value) {
    zelmo::swig_guards::set_item(*$self, key, value);
  }
  void zelmo_delete_item(PyObject *key) { zelmo::swig_guards::delete_item(*$self, key); }
  PyObject *zelmo_slice(PyObject *i, PyObject *j) {
    return zelmo::swig_guards::with_slice(i, j, [$self](PyObject *key) {
      return zelmo::swig_guards::item(*$self, key);
    });
  }
  void zelmo_set_slice(PyObject *i, PyObject *j, PyObject *value = nullptr) {
    if (value == Py_None) value = nullptr;  // the proxy passes None for no value
    zelmo::swig_guards::Owned nothing{value ? nullptr : PyTuple_New(0)};
    if (!value && !nothing.obj) throw zelmo::swig_guards::python_error_pending();
    zelmo::swig_guards::with_slice(i, j, [$self, value, &nothing](PyObject *key) {
      zelmo::swig_guards::set_item(*$self, key, value ? value : nothing.obj);
    });
  }
  void zelmo_delete_slice(PyObject *i, PyObject *j) {
    zelmo::swig_guards::with_slice(i, j, [$self](PyObject *key) {
      zelmo::swig_guards::delete_item(*$self, key);
    });
  }
}

%template(StringVector) std::vector<std::string, std::allocator<std::string> >;
