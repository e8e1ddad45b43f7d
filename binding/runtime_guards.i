/* What both zelmo modules add around SWIG 4.4's Python runtime.
 *
 * The runtime is used as it comes, with its texts and its ownership rules,
 * except where a call from Python could otherwise crash the interpreter,
 * reach freed memory, leak, or take a needlessly slow path. Each piece below
 * names the call it is about.
 *
 * Include this right after %module and before any library file, so that its
 * typemaps also cover the classes the library brings (SwigPyIterator,
 * std::vector).
 */

%{
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>

namespace zelmo::swig_guards {

// ----- Finding the pointer object behind an argument -----------------------
//
// A proxy instance keeps its pointer object under "this" in its instance
// dict. Before Python 3.13 the runtime first asks every argument that is not
// a pointer object for its fully qualified type name, which allocates and
// costs more than a move; looking "this" up directly, the way attribute
// lookup would find it, avoids that. What is found, and every error text,
// stay the runtime's.
//
// The walk is iterative and bounded: the runtime follows "this" recursively,
// so an instance whose "this" leads back to itself (c.this = c) would recurse
// until the C stack ran out.

constexpr int kMaxThisDepth = 64;

inline bool is_own_pointer_object(PyObject *obj) {
  return Py_TYPE(obj) == SwigPyObject_Type();
}

// A pointer object of this runtime, made by this module or by another one
// sharing the runtime: each module has a SwigPyObject type of its own, which
// the runtime recognises by comparing its qualified name, at the price of
// building that name. The name is compared once per type here; the first few
// types that pass are remembered (and kept alive, so none can be mistaken
// for another allocated at the same address).
inline bool is_pointer_object(PyObject *obj) {
  PyTypeObject *type = Py_TYPE(obj);
  if (type == SwigPyObject_Type()) return true;
  static PyTypeObject *known[8];
  for (PyTypeObject *seen : known) {
    if (seen == type) return true;
  }
  if (std::strcmp(type->tp_name, SWIG_RUNTIME_MODULE ".SwigPyObject") != 0 ||
      !SwigPyObject_Check(obj)) {
    return false;
  }
  for (PyTypeObject *&slot : known) {
    if (!slot) {
      Py_INCREF(type);
      slot = type;
      break;
    }
  }
  return true;
}

// New reference to obj's "this", or null (no error set) if it has none.
inline PyObject *this_attribute(PyObject *obj) {
  PyTypeObject *type = Py_TYPE(obj);
  if (type->tp_getattro == PyObject_GenericGetAttr && !_PyType_Lookup(type, SWIG_This())) {
    PyObject **dictptr = _PyObject_GetDictPtr(obj);
    PyObject *found = (dictptr && *dictptr) ? PyDict_GetItem(*dictptr, SWIG_This()) : nullptr;
    Py_XINCREF(found);
    return found;
  }
  PyObject *found = PyObject_GetAttr(obj, SWIG_This());
  if (!found) PyErr_Clear();
  return found;
}

// New reference to the pointer object behind obj, or null if there is none.
inline PyObject *find_pointer_object(PyObject *obj) {
  Py_INCREF(obj);
  for (int depth = 0; depth < kMaxThisDepth; ++depth) {
    if (is_pointer_object(obj)) return obj;
    PyObject *next = this_attribute(obj);
    Py_DECREF(obj);
    if (!next) return nullptr;
    obj = next;
  }
  Py_DECREF(obj);
  return nullptr;
}

// Converts a pointer object of any module of the runtime. Another module's
// pointer object would send the runtime through its name comparison again,
// so the runtime is given a stand-in of this module's type: it only reads
// the stand-in, and the ownership and pointer it may clear are copied back.
inline int convert_pointer_object(PyObject *obj, void **ptr, swig_type_info *type, int flags) {
  if (is_own_pointer_object(obj)) {
    return SWIG_Python_ConvertPtrAndOwn(obj, ptr, type, flags, nullptr);
  }
  SwigPyObject *foreign = (SwigPyObject *)obj;
  SwigPyObject stand_in = *foreign;
  Py_SET_TYPE((PyObject *)&stand_in, SwigPyObject_Type());
  int res = SWIG_Python_ConvertPtrAndOwn((PyObject *)&stand_in, ptr, type, flags, nullptr);
  foreign->own = stand_in.own;
  foreign->ptr = stand_in.ptr;
  return res;
}

// Stands in for SWIG_ConvertPtr everywhere below: the runtime converts the
// pointer object found here, so None, ownership flags and type casts behave
// exactly as before. A pointer object passed in is not touched through its
// refcount: the runtime's dealloc hands destructors one that has none left.
inline int convert_ptr(PyObject *obj, void **ptr, swig_type_info *type, int flags) {
  if (!obj || obj == Py_None || (flags & SWIG_POINTER_IMPLICIT_CONV)) {
    return SWIG_Python_ConvertPtrAndOwn(obj, ptr, type, flags, nullptr);
  }
  if (is_pointer_object(obj)) return convert_pointer_object(obj, ptr, type, flags);
  PyObject *found = find_pointer_object(obj);
  if (!found) return SWIG_ERROR;
  int res = convert_pointer_object(found, ptr, type, flags);
  Py_DECREF(found);
  return res;
}

// ----- Destroying explicitly ------------------------------------------------
//
// After delete_Cube(c) the pointer object would still hold the freed address
// and every later call on c would read freed memory. Forgetting the address
// in the pointer object makes later calls fail as on None, and a second
// delete a no-op.

constexpr bool is_destructor(std::string_view symname) {
  return symname.substr(0, 7) == "delete_";
}

inline void forget_in_chain(PyObject *head, void *ptr) {
  for (PyObject *link = head; link; link = ((SwigPyObject *)link)->next) {
    if (((SwigPyObject *)link)->ptr == ptr) {
      ((SwigPyObject *)link)->ptr = nullptr;
      return;
    }
  }
}

inline void forget_pointer(PyObject *obj, void *ptr) {
  if (!ptr || obj == Py_None) return;
  // When the runtime collects a pointer object it passes that object here
  // with no references left: it must not be touched through its refcount.
  if (is_pointer_object(obj)) {
    forget_in_chain(obj, ptr);
    return;
  }
  PyObject *found = find_pointer_object(obj);
  if (found) forget_in_chain(found, ptr);
  Py_XDECREF(found);
}

// ----- Chaining pointer objects ---------------------------------------------
//
// Calling __init__ again on a proxy, or "append" on a pointer object, links
// one more pointer object behind the first. The runtime links anything: a
// pointer object behind itself (a cycle its repr recurses through forever),
// one that already leads on elsewhere (whose tail is then dropped without a
// release), and chains of any length, which its dealloc frees recursively
// (about 100 000 re-inits of one proxy exhaust the C stack). Such links are
// refused here; the normal case, a fresh pointer object behind an instance,
// is unchanged.

constexpr Py_ssize_t kMaxChain = 1024;

inline PyObject *append_checked(PyObject *head, PyObject *next) {
  if (!SwigPyObject_Check(next)) {
    PyErr_SetString(PyExc_TypeError, "Attempt to append a non SwigPyObject");
    return nullptr;
  }
  if (((SwigPyObject *)next)->next) {
    PyErr_SetString(PyExc_ValueError, "Attempt to append a SwigPyObject that is already chained");
    return nullptr;
  }
  Py_ssize_t length = 0;
  for (PyObject *link = head; link; link = ((SwigPyObject *)link)->next, ++length) {
    if (link == next) {
      PyErr_SetString(PyExc_ValueError, "Attempt to append a SwigPyObject that is already chained");
      return nullptr;
    }
  }
  if (length >= kMaxChain) {
    PyErr_Format(PyExc_ValueError, "Attempt to chain more than %zd SwigPyObjects", kMaxChain);
    return nullptr;
  }
  return SwigPyObject_append(head, next);
}

// The "append" method of pointer objects.
inline PyObject *append_method(PyObject *self, PyObject *next) {
  return append_checked(self, next);
}

// Points the "append" method of this module's pointer objects at the check
// above. The method table is the runtime's own static array, which the type's
// method descriptors refer to, so the change reaches existing objects too.
inline void guard_append_method() {
  for (PyMethodDef *def = SwigPyObject_methods; def->ml_name; ++def) {
    if (std::strcmp(def->ml_name, "append") == 0) def->ml_meth = append_method;
  }
}

// Stands in for the runtime's swiginit: the same steps, but the link is
// checked, a failed link is reported instead of releasing a null result, and
// the instance's "this" is found without recursion.
inline PyObject *init_shadow_instance(PyObject *args) {
  PyObject *obj[2];
  if (!SWIG_Python_UnpackTuple(args, "swiginit", 2, 2, obj)) return nullptr;
  PyObject *head = find_pointer_object(obj[0]);
  if (!head) {
    if (SWIG_Python_SetSwigThis(obj[0], obj[1]) != 0) return nullptr;
    return SWIG_Py_Void();
  }
  PyObject *res = append_checked(head, obj[1]);
  Py_DECREF(head);
  if (!res) return nullptr;
  Py_DECREF(res);
  return SWIG_Py_Void();
}

// ----- Registering a class again ---------------------------------------------
//
// Importing zelmo again registers its classes again. The runtime keeps the
// earlier client data for good, and the earlier class with it. Here it is
// released as soon as no type of any module refers to it (the runtime also
// hands it to related types that had none).

inline bool client_data_in_use(void *data) {
  swig_module_info *module = &swig_module;
  do {
    for (size_t i = 0; i < module->size; ++i) {
      if (module->types[i]->clientdata == data) return true;
    }
    module = module->next;
  } while (module && module != &swig_module);
  return false;
}

inline void replace_client_data(swig_type_info *type, void *data) {
  void *old = type->owndata ? type->clientdata : nullptr;
  SWIG_TypeClientData(type, data);
  type->owndata = 1;
  if (old && old != data && !client_data_in_use(old)) {
    SwigPyClientData_Del(static_cast<SwigPyClientData *>(old));
  }
}

// ----- Registering a class at all --------------------------------------------
//
// The runtime takes any object as the class: 5 or None is registered, and
// afterwards every pointer object of the type is leaked with a notice on
// stdout. It also reads the class's __swig_destroy__ as a built-in function
// whatever it is, so __swig_destroy__ = 5 crashes the registration, and a
// built-in such as print would be called on every collected object. So only
// a class is accepted, its __swig_destroy__ must be absent or a built-in
// function, and the objects are always freed with this module's own
// destructor for the type (delete_Cube for Cube_swigregister): a class that
// names none, or another, still frees what it owns, quietly.

inline PyMethodDef *module_methods = nullptr;  // set when the module starts

// New reference to this module's delete_<Name> for <Name>_swigregister, or
// null (no error set) if the module has none.
inline PyObject *own_destructor(std::string_view registering) {
  constexpr std::string_view suffix = "_swigregister";
  if (!module_methods || registering.size() <= suffix.size()) return nullptr;
  std::string_view name = registering.substr(0, registering.size() - suffix.size());
  for (PyMethodDef *def = module_methods; def->ml_name; ++def) {
    std::string_view candidate = def->ml_name;
    if (candidate.size() == name.size() + 7 && candidate.substr(0, 7) == "delete_" &&
        candidate.substr(7) == name && (def->ml_flags & METH_O)) {
      return PyCFunction_New(def, nullptr);
    }
  }
  return nullptr;
}

inline bool register_class(swig_type_info *type, PyObject *klass, char const *registering) {
  if (!PyType_Check(klass)) {
    PyErr_Format(PyExc_TypeError, "swigregister() argument must be a class, not '%.200s'",
                 Py_TYPE(klass)->tp_name);
    return false;
  }
  PyObject *named = PyObject_GetAttrString(klass, "__swig_destroy__");
  if (!named) PyErr_Clear();
  bool usable = !named || PyCFunction_Check(named);
  Py_XDECREF(named);
  if (!usable) {
    PyErr_Format(PyExc_TypeError, "swigregister() class '%.200s' has a __swig_destroy__ "
                 "that is not a built-in function", ((PyTypeObject *)klass)->tp_name);
    return false;
  }
  PyObject *destroy = own_destructor(registering);
  if (!destroy && PyErr_Occurred()) return false;
  SwigPyClientData *data = SwigPyClientData_New(klass);
  if (!data) {
    Py_XDECREF(destroy);
    if (!PyErr_Occurred()) PyErr_NoMemory();
    return false;
  }
  if (destroy) {
    Py_XDECREF(data->destroy);
    data->destroy = destroy;
    data->delargs = 0;
  }
  replace_client_data(type, data);
  return true;
}

// ----- Values handed out without a proxy class -------------------------------
//
// An owning pointer object whose type has no registered class is never freed:
// the runtime prints a leak notice to stdout instead. A value that must stay
// a bare pointer object is therefore given a private copy of its type record,
// same name and type string, whose client data holds only a destroy function.
// The shared record stays untouched, so no other module of the runtime sees a
// class for it, and the pointer object converts and prints as before.

template <class T>
PyObject *destroy_value(PyObject *, PyObject *obj) {
  SwigPyObject *sobj = (SwigPyObject *)obj;
  delete static_cast<T *>(sobj->ptr);
  sobj->ptr = nullptr;
  return SWIG_Py_Void();
}

template <class T>
PyObject *own_without_class(T *value, swig_type_info *shared) {
  static swig_type_info private_type;
  static SwigPyClientData data;
  static PyMethodDef destroy_def = {"destroy", destroy_value<T>, METH_O, nullptr};
  if (!value) return PyErr_NoMemory();
  if (!data.destroy) {
    data.destroy = PyCFunction_New(&destroy_def, nullptr);
    if (!data.destroy) {
      delete value;
      return nullptr;
    }
    private_type = *shared;
    private_type.clientdata = &data;
    private_type.owndata = 0;
  }
  PyObject *obj = SwigPyObject_New(value, &private_type, SWIG_POINTER_OWN);
  if (!obj) delete value;
  return obj;
}

// ----- C++ exceptions --------------------------------------------------------
//
// No C++ exception may leave a wrapper: the interpreter would terminate.

inline void raise_current_exception() {
  try {
    throw;
  } catch (std::bad_alloc const &) {
    PyErr_NoMemory();
  } catch (std::out_of_range const &e) {
    PyErr_SetString(PyExc_IndexError, e.what());
  } catch (std::exception const &e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "unknown C++ exception");
  }
}

}  // namespace zelmo::swig_guards

#undef SWIG_ConvertPtr
#define SWIG_ConvertPtr(obj, pptr, type, flags) \
  zelmo::swig_guards::convert_ptr(obj, pptr, type, flags)
#define SWIG_Python_InitShadowInstance zelmo::swig_guards::init_shadow_instance
// <Name>_swigregister is the only caller, as
//   SWIG_TypeNewClientData(type, SWIG_NewClientData(obj)); return SWIG_Py_Void();
// so the class reaches register_class unconverted, and a refusal returns the
// error before the wrapper's None.
#undef SWIG_NewClientData
#define SWIG_NewClientData(obj) (obj)
#define SWIG_TypeNewClientData(type, klass) \
  if (!zelmo::swig_guards::register_class(type, klass, __func__)) return nullptr
%}

%init %{
  zelmo::swig_guards::guard_append_method();
  zelmo::swig_guards::module_methods = SwigMethods;
%}

%exception {
  try {
    $action
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}

/* The object a member is called on. None, or a cube already destroyed, would
 * otherwise be called as a null pointer; destructors still accept both and do
 * nothing, and forget the address they free. */
%typemap(in, noblock=1) SWIGTYPE *self (void *argp = 0, int res = 0, int disown_after = 0) {
  disown_after = ($disown) && !zelmo::swig_guards::is_destructor("$symname");
  res = SWIG_ConvertPtr($input, &argp, $descriptor, (disown_after ? 0 : $disown) | %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (zelmo::swig_guards::is_destructor("$symname")) {
    zelmo::swig_guards::forget_pointer($input, argp);
  } else if (!argp) {
    %argument_nullref("$type", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

/* SwigPyIterator's += and -= hand the receiver's ownership to their result.
 * Taken before the call, it was lost whenever the call failed (a step past
 * either end, a distance that is not a number) and the iterator leaked; it
 * now moves only once the result exists. */
%typemap(argout, noblock=1) SWIGTYPE *self {
  if (disown_after$argnum) {
    SWIG_ConvertPtr($input, &argp$argnum, $descriptor, SWIG_POINTER_DISOWN);
  }
}

/* SwigPyIterator's + and - step a copy and return it, and dropped the copy
 * when the step failed. */
%{
namespace zelmo::swig_guards {
template <class Iterator>
Iterator *stepped_copy(Iterator const *it, ptrdiff_t n) {
  Iterator *copy = it->copy();
  if (copy && !copy->advance(n)) {
    delete copy;
    return nullptr;
  }
  return copy;
}
}  // namespace zelmo::swig_guards
%}
%exception swig::SwigPyIterator::operator+(ptrdiff_t n) const {
  try {
    result = zelmo::swig_guards::stepped_copy(arg1, arg2);
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}
%exception swig::SwigPyIterator::operator-(ptrdiff_t n) const {
  try {
    result = zelmo::swig_guards::stepped_copy(arg1, -arg2);
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}

/* The copy of an iterator's std::invalid_argument that distance() and equal()
 * raise: still an owning bare pointer object, now freed with the exception. */
%typemap(throws, noblock=1) std::invalid_argument {
  {
    PyObject *value = zelmo::swig_guards::own_without_class(
        new (std::nothrow) std::invalid_argument($1), $&descriptor);
    if (value) SWIG_Python_Raise(value, "$type", $&descriptor);
    SWIG_fail;
  }
}

/* What SwigPyIterator's own methods need; emitted with the typemap below,
 * after the runtime's iterator classes. */
%fragment("zelmo_iterator_guards", "header", fragment="SwigPyIterator") %{
namespace zelmo::swig_guards {

// An iterator keeps its sequence in a private member and offers no accessor.
// An explicit instantiation may name a private member; this one hands out a
// pointer to it.
template <class Tag, typename Tag::type Member>
struct expose_member {
  friend typename Tag::type member_of(Tag) { return Member; }
};
struct iterator_sequence {
  using type = swig::SwigPtr_PyObject swig::SwigPyIterator::*;
  friend type member_of(iterator_sequence);
};
template struct expose_member<iterator_sequence, &swig::SwigPyIterator::_seq>;

// The C++ object an iterator walks: the pointer behind its sequence, which
// is the proxy or the pointer object the iterator was asked of.
inline void const *sequence_of(swig::SwigPyIterator const &it) {
  PyObject *seq = it.*member_of(iterator_sequence());
  PyObject *pointer = seq ? find_pointer_object(seq) : nullptr;
  void const *object = pointer ? ((SwigPyObject *)pointer)->ptr : seq;
  Py_XDECREF(pointer);
  return object;
}

// The distance between iterators of two vectors is undefined in C++, and
// came back as garbage.
inline void require_same_sequence(swig::SwigPyIterator const &a, swig::SwigPyIterator const &b) {
  if (sequence_of(a) != sequence_of(b)) {
    throw std::invalid_argument("iterators of different sequences");
  }
}

}  // namespace zelmo::swig_guards
%}

/* incr, decr and advance step the iterator in place and return it. The
 * runtime handed it back in a second pointer object that did not own it and
 * dangled once the argument was collected; the argument itself comes back
 * instead, and keeps the iterator alive. */
%typemap(out, noblock=1, fragment="zelmo_iterator_guards")
    swig::SwigPyIterator *incr, swig::SwigPyIterator *decr, swig::SwigPyIterator *advance {
  if (!$1) SWIG_fail;
  if ($1 != arg1) {
    PyErr_SetString(PyExc_RuntimeError, "iterator stepped to another iterator");
    SWIG_fail;
  }
  $result = swig_obj[0];
  Py_INCREF($result);
}

%define ZELMO_SAME_SEQUENCE(method)
%exception method {
  try {
    zelmo::swig_guards::require_same_sequence(*arg1, *arg2);
    $action
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}
%enddef
ZELMO_SAME_SEQUENCE(swig::SwigPyIterator::distance)
ZELMO_SAME_SEQUENCE(swig::SwigPyIterator::operator-(const SwigPyIterator &x) const)
