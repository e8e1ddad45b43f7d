/* The companion module zelmo_strings: the vector of move names that
 * Cube.apply_moves takes, as the class StringVector.
 *
 * _zelmo declares std::vector<std::string> but cannot build one. This module
 * shares its runtime (and so its type table), so a StringVector is accepted
 * wherever _zelmo expects the vector:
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
 * there with the same bounds. Stepping only compares those pointers and
 * reads nothing. */
%fragment("zelmo_vector_iterator", "header", fragment="SwigPyIterator_T",
          fragment="zelmo_iterator_guards") %{
namespace swig {
template <>
PyObject *SwigPyForwardIteratorClosed_T<std::vector<std::string>::iterator>::value() const {
  void *found = nullptr;
  PyObject *seq = this->*member_of(zelmo::swig_guards::iterator_sequence());
  int res = SWIG_ConvertPtr(seq, &found,
      SWIGTYPE_p_std__vectorT_std__string_std__allocatorT_std__string_t_t, 0);
  auto *vector = static_cast<std::vector<std::string> *>(found);
  if (!SWIG_IsOK(res) || !vector || vector->begin() != begin || vector->end() != end) {
    PyErr_SetString(PyExc_RuntimeError, "StringVector changed during iteration");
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

%template(StringVector) std::vector<std::string, std::allocator<std::string> >;
