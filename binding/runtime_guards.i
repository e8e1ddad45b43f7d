/* What every zelmo module adds around SWIG 4.4's Python runtime.
 *
 * The runtime is used as it comes, with its texts and its ownership rules,
 * except where a call from Python could otherwise crash the interpreter,
 * reach freed memory, leak, print, hang, or take a needlessly slow path.
 * Each piece below names the call it is about.
 *
 * Include this right after %module and before any library file, so that its
 * typemaps and macros also cover the classes the library brings
 * (SwigPyIterator, std::vector). A module that does so joins the others:
 * it shares their type table and accepts their pointer objects, and no other
 * SWIG module's (see "Trusting our own modules").
 */

%{
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zelmo::swig_guards {

// ----- Errors that pass through ----------------------------------------------
//
// The runtime answers any failure to find a pointer object with a TypeError
// of its own, replacing whatever was raised on the way. An error raised while
// "this" is looked up still means "no pointer object here", unless it is an
// interrupt, a request to exit or running out of memory: those are no answer
// about the argument and are let through. So is an error raised by Python
// code that a conversion ran on purpose, such as iterating an iterable.

inline bool pending_error_passes_through() {
  PyObject *type = PyErr_Occurred();
  return type && (!PyErr_GivenExceptionMatches(type, PyExc_Exception) ||
                  PyErr_GivenExceptionMatches(type, PyExc_MemoryError));
}

// Stands in for SWIG_Error and the overload dispatchers' error: the same
// texts, unless an error other than TypeError is pending, which stays.
inline bool keeps_pending_error() {
  PyObject *type = PyErr_Occurred();
  return type && !PyErr_GivenExceptionMatches(type, PyExc_TypeError);
}

inline void set_error(int code, char const *message) {
  if (!keeps_pending_error()) SWIG_Python_SetErrorMsg(SWIG_Python_ErrorType(code), message);
}

inline void raise_or_modify_type_error(char const *message) {
  if (!keeps_pending_error()) SWIG_Python_RaiseOrModifyTypeError(message);
}

// Thrown where a Python error is already set and the call must end.
struct python_error_pending {};

// ----- Holding what a call uses ------------------------------------------------
//
// An argument's pointer object may be a temporary (a property or __getattr__
// returning a new object), and Python code that runs while another argument
// is converted may drop, replace or destroy it. Every call of a module
// function therefore runs in a call scope: the pointer objects its arguments
// led to are held until it returns, and each pointer it took from them is
// noted, so that the call fails instead of using one that was destroyed.

// The first N items in place, any more on the heap: a call rarely uses more
// than a few, and allocates nothing for them.
template <class T, std::size_t N>
class SmallList {
 public:
  void push(T value) {
    if (size_ < N) {
      inline_[size_++] = value;
      return;
    }
    if (!more_) more_ = std::make_unique<std::vector<T>>();
    more_->push_back(value);
  }
  template <class F>
  void for_each(F f) {
    for (std::size_t i = 0; i < size_; ++i) f(inline_[i]);
    if (more_) {
      for (T &value : *more_) f(value);
    }
  }

 private:
  std::array<T, N> inline_;
  std::size_t size_ = 0;
  std::unique_ptr<std::vector<T>> more_;
};

class CallScope {
 public:
  CallScope() : outer_(innermost()) { innermost() = this; }
  ~CallScope() {
    innermost() = outer_;
    held_.for_each([](PyObject *obj) { Py_DECREF(obj); });
  }
  CallScope(CallScope const &) = delete;
  CallScope &operator=(CallScope const &) = delete;

  // The scope of the call running on this thread, or null outside any call.
  // Per thread, since Python code run during a conversion may let another
  // thread call in; in the static TLS block, which an extension may use for
  // a few bytes, so that reaching it costs no call (a general-dynamic access
  // made each call some 5% dearer).
  static CallScope *&innermost() {
    [[gnu::tls_model("initial-exec")]] static thread_local CallScope *scope = nullptr;
    return scope;
  }

  // Keeps obj (a new reference, taken over) until the call returns.
  void hold(PyObject *obj) { held_.push(obj); }

  // Notes that the call took ptr from the pointer object link.
  void note_use(PyObject *link, void *ptr) { uses_.push({link, ptr}); }

  // For a destructor: forgets ptr in the links it was taken from, a change
  // the call makes itself.
  void forget_use(void *ptr) {
    uses_.for_each([ptr](Use &use) {
      if (use.ptr != ptr) return;
      ((SwigPyObject *)use.link)->ptr = nullptr;
      use.ptr = nullptr;
    });
  }

  // True when every noted pointer is still in its link.
  bool uses_intact() {
    bool intact = true;
    uses_.for_each([&intact](Use const &use) {
      intact = intact && ((SwigPyObject *)use.link)->ptr == use.ptr;
    });
    return intact;
  }

 private:
  struct Use {
    PyObject *link;
    void *ptr;
  };
  CallScope *outer_;
  SmallList<PyObject *, 4> held_;
  SmallList<Use, 4> uses_;
};

// Holds obj (a new reference) for the running call.
inline void hold_for_call(PyObject *obj) {
  if (CallScope *scope = CallScope::innermost()) {
    scope->hold(obj);
  } else {
    Py_DECREF(obj);  // outside any call: nothing uses it afterwards
  }
}

inline void note_use(PyObject *link, void *ptr) {
  if (CallScope *scope = CallScope::innermost()) scope->note_use(link, ptr);
}

// False, with TypeError set, when Python code run by this call destroyed a
// C++ object the call had already taken from an argument.
inline bool arguments_intact(char const *symname) {
  CallScope *scope = CallScope::innermost();
  if (!scope || scope->uses_intact()) return true;
  PyErr_Format(PyExc_TypeError, "in method '%s', an argument was destroyed during the call",
               symname);
  return false;
}

// Every function of a module runs through one of these, which opens the call
// scope around the generated wrapper. They are swapped into the module's
// method table when it loads; names, flags and order stay as they are.
constexpr std::size_t kMaxFunctions = 256;
inline std::array<PyCFunction, kMaxFunctions> unscoped_functions{};

template <std::size_t I>
PyObject *scoped_function(PyObject *self, PyObject *args) {
  CallScope scope;
  return unscoped_functions[I](self, args);
}

template <std::size_t... I>
constexpr std::array<PyCFunction, sizeof...(I)> scoped_functions(std::index_sequence<I...>) {
  return {{&scoped_function<I>...}};
}
inline constexpr std::array<PyCFunction, kMaxFunctions> kScopedFunctions =
    scoped_functions(std::make_index_sequence<kMaxFunctions>());

inline bool scope_every_function(PyMethodDef *methods) {
  constexpr int kPlainCall = METH_VARARGS | METH_O | METH_NOARGS;
  for (std::size_t i = 0; methods[i].ml_name; ++i) {
    if (i >= kMaxFunctions || (methods[i].ml_flags & ~kPlainCall) != 0) {
      PyErr_Format(PyExc_ImportError, "cannot guard module function '%s'", methods[i].ml_name);
      return false;
    }
    if (methods[i].ml_meth == kScopedFunctions[i]) continue;  // the module loads again
    unscoped_functions[i] = methods[i].ml_meth;
    methods[i].ml_meth = kScopedFunctions[i];
  }
  return true;
}

// ----- Trusting our own modules ---------------------------------------------------
//
// The runtime shares one type table, and accepts one another's pointer
// objects (by their type's name), among all SWIG modules of its version in
// the interpreter. Another module that wraps a class of the same name is then
// taken for ours: its objects are read as ours, and its class registration
// replaces ours, so that our results become its objects and are freed by its
// destructor. So our modules keep a type table and a list of pointer-object
// types of their own, in a registry that lives in the interpreter's private
// state dictionary (out of reach of Python code), and trust nothing else.
// The runtime's own table, in the runtime data module as type_pointer_capsule,
// stays for the other modules: if no other module made it, it is made empty.
//
// A module joins by including this file: SWIG_InitializeModule then links
// its types into the registry's table, and its exec step adds its
// pointer-object type to the registry.

constexpr char kRegistryName[] = "zelmo.swig_guards.registry.1";
constexpr int kMaxPointerTypes = 16;

struct Registry {
  swig_module_info *types = nullptr;  // our modules' type table, a circular list
  PyTypeObject *pointer_types[kMaxPointerTypes] = {};  // owned references
};

inline void destroy_registry(PyObject *capsule) {
  auto *registry = static_cast<Registry *>(PyCapsule_GetPointer(capsule, kRegistryName));
  for (PyTypeObject *type : registry->pointer_types) Py_XDECREF(type);
  delete registry;
}

// The registry, made if asked to; null (no error set) if there is none.
inline Registry *registry(bool make) {
  PyObject *state = PyInterpreterState_GetDict(PyInterpreterState_Get());
  if (!state) return nullptr;
  PyObject *capsule = PyDict_GetItemString(state, kRegistryName);
  if (capsule) return static_cast<Registry *>(PyCapsule_GetPointer(capsule, kRegistryName));
  if (!make) return nullptr;
  auto *made = new (std::nothrow) Registry;
  capsule = made ? PyCapsule_New(made, kRegistryName, destroy_registry) : nullptr;
  if (!capsule) {
    delete made;
    PyErr_Clear();
    return nullptr;
  }
  int failed = PyDict_SetItemString(state, kRegistryName, capsule);
  Py_DECREF(capsule);  // on success the dictionary keeps it, and made with it
  if (failed) PyErr_Clear();
  return failed ? nullptr : made;
}

// The head of the runtime's table when none of its modules made one: it
// holds no types, so that other modules find none of ours.
inline swig_module_info empty_runtime_table = {nullptr, 0, &empty_runtime_table,
                                               nullptr, nullptr, nullptr};

// Stands in for SWIG_GetModule.
inline swig_module_info *our_type_table() {
  Registry *found = registry(false);
  return found ? found->types : nullptr;
}

// Stands in for SWIG_SetModule, which the first of our modules calls.
inline void share_our_type_table(swig_module_info *table) {
  if (Registry *made = registry(true)) made->types = table;
  if (!SWIG_Python_GetModule(nullptr)) SWIG_Python_SetModule(&empty_runtime_table);
}

// Stands in for SWIG_TypeQuery: a type of our modules, by name.
inline swig_type_info *our_type_named(char const *name) {
  swig_module_info *table = our_type_table();
  if (!table) table = &swig_module;
  return SWIG_TypeQueryModule(table, table, name);
}

inline void trust_pointer_type(PyTypeObject *type) {
  Registry *found = registry(true);
  if (!found) return;
  for (PyTypeObject *&slot : found->pointer_types) {
    if (slot == type) return;
    if (!slot) {
      Py_INCREF(type);
      slot = type;
      return;
    }
  }
}

inline bool trusted_in_registry(PyTypeObject *type) {
  Registry *found = registry(false);
  if (!found) return false;
  for (PyTypeObject *trusted : found->pointer_types) {
    if (trusted == type) return true;
  }
  return false;
}

// A pointer object of one of our modules. Each module has a pointer-object
// type of its own; the ones of the other modules are looked up in the
// registry once and then remembered here, with a reference, so that none can
// be mistaken for another type allocated later at the same address.
inline bool is_pointer_object(PyObject *obj) {
  PyTypeObject *type = Py_TYPE(obj);
  if (type == SwigPyObject_Type()) return true;
  if (std::strcmp(type->tp_name, SWIG_RUNTIME_MODULE ".SwigPyObject") != 0) return false;
  static PyTypeObject *remembered[kMaxPointerTypes];
  for (PyTypeObject *seen : remembered) {
    if (seen == type) return true;
    if (!seen) break;
  }
  if (!trusted_in_registry(type)) return false;
  for (PyTypeObject *&slot : remembered) {
    if (!slot) {
      Py_INCREF(type);
      slot = type;
      break;
    }
  }
  return true;
}

// ----- Making pointer objects by hand -------------------------------------------
//
// The runtime's pointer-object type inherits object's constructor, so
// type(c.this)() made one with no pointer and no type, which any method
// reached through a null type; subclasses were freed as if they were not.
// Our pointer objects come from the runtime alone: the type makes none
// itself, has no subclasses, and its attributes and __class__ cannot be
// changed. Its destructor is wrapped for the chain bookkeeping below.

inline std::unordered_set<PyObject *> &linked_objects();
inline destructor runtime_dealloc = nullptr;

inline void dealloc_pointer_object(PyObject *obj) {
  if (PyObject *next = ((SwigPyObject *)obj)->next) linked_objects().erase(next);
  runtime_dealloc(obj);
}

inline void seal_pointer_type(PyTypeObject *type) {
  if (type->tp_dealloc != dealloc_pointer_object) {
    runtime_dealloc = type->tp_dealloc;
    type->tp_dealloc = dealloc_pointer_object;
  }
  type->tp_new = nullptr;
  type->tp_flags &= ~Py_TPFLAGS_BASETYPE;
  type->tp_flags |= Py_TPFLAGS_IMMUTABLETYPE;
  PyType_Modified(type);
}

// ----- Finding the pointer object behind an argument -----------------------
//
// A proxy instance keeps its pointer object under "this" in its instance
// dict. Before Python 3.13 the runtime first asks every argument that is not
// a pointer object for its fully qualified type name, which allocates and
// costs more than a move; looking "this" up directly, the way attribute
// lookup would find it, avoids that. The error texts stay the runtime's.
//
// The walk is iterative and bounded: the runtime follows "this" recursively,
// so an instance whose "this" leads back to itself (c.this = c) recursed
// until the C stack ran out, or looped for good where the compiler had made
// the recursion a loop.

constexpr int kMaxThisDepth = 64;

// New reference to obj's "this"; null if it has none, with an error set only
// if one that passes through was raised on the way.
inline PyObject *this_attribute(PyObject *obj) {
  PyTypeObject *type = Py_TYPE(obj);
  if (type->tp_getattro == PyObject_GenericGetAttr && !_PyType_Lookup(type, SWIG_This())) {
    PyObject **dictptr = _PyObject_GetDictPtr(obj);
    PyObject *found = (dictptr && *dictptr) ? PyDict_GetItemWithError(*dictptr, SWIG_This())
                                            : nullptr;
    Py_XINCREF(found);
    if (!found && !pending_error_passes_through()) PyErr_Clear();
    return found;
  }
  PyObject *found = PyObject_GetAttr(obj, SWIG_This());
  if (!found && !pending_error_passes_through()) PyErr_Clear();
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

// Stands in for SWIG_Python_GetSwigThis where library code calls it: the
// pointer object behind obj, held for the running call, or null.
inline SwigPyObject *held_pointer_object(PyObject *obj) {
  PyObject *found = find_pointer_object(obj);
  if (found) hold_for_call(found);
  return (SwigPyObject *)found;
}

// The pointer of the first link in a chain whose type is exactly ty (any
// type when ty is null). Only our modules make the records our pointer
// objects carry, so the exact record is the test; the runtime matched type
// names instead.
inline int convert_chain(PyObject *head, void **ptr, swig_type_info *ty, int flags) {
  for (PyObject *link = head; link; link = ((SwigPyObject *)link)->next) {
    auto *sobj = (SwigPyObject *)link;
    if (!sobj->ty || (ty && sobj->ty != ty)) continue;
    if (ptr) *ptr = sobj->ptr;
    note_use(link, sobj->ptr);
    if (flags & SWIG_POINTER_DISOWN) sobj->own = 0;
    return SWIG_OK;
  }
  return SWIG_ERROR;
}

// Stands in for SWIG_ConvertPtr everywhere below. A pointer object passed in
// directly is held by the caller and is not touched through its refcount:
// the runtime's dealloc hands destructors one that has none left. One found
// through "this" is held until the call returns.
inline int convert_ptr(PyObject *obj, void **ptr, swig_type_info *ty, int flags) {
  if (!obj) return SWIG_ERROR;
  if (obj == Py_None || (flags & SWIG_POINTER_IMPLICIT_CONV)) {
    return SWIG_Python_ConvertPtrAndOwn(obj, ptr, ty, flags, nullptr);
  }
  if (PyErr_Occurred()) return SWIG_ERROR;  // run no Python code over it
  if (is_pointer_object(obj)) return convert_chain(obj, ptr, ty, flags);
  PyObject *found = find_pointer_object(obj);
  if (!found) return SWIG_ERROR;
  int res = convert_chain(found, ptr, ty, flags);
  hold_for_call(found);
  return res;
}

// ----- Destroying explicitly ------------------------------------------------
//
// After delete_Cube(c) the pointer object would still hold the freed address
// and every later call on c would read freed memory. Forgetting the address
// in the link it was taken from makes later calls fail as on None, and a
// second delete a no-op.

constexpr bool is_destructor(std::string_view symname) {
  return symname.substr(0, 7) == "delete_";
}

inline void forget_pointer(void *ptr) {
  CallScope *scope = CallScope::innermost();
  if (ptr && scope) scope->forget_use(ptr);
}

// ----- Chaining pointer objects ---------------------------------------------
//
// Calling __init__ again on a proxy, or "append" on a pointer object, links
// one more pointer object behind the first. The runtime links anything: a
// pointer object behind itself (a cycle its repr recurses through forever),
// one that already leads on elsewhere (whose tail is then dropped without a
// release), and chains of any length, which its dealloc and repr walk
// recursively. Here a chain grows only at its head, by one pointer object
// that is in no chain, of the head's own module, up to kMaxChain links: so
// no chain can be joined to another, or grow past the bound by being
// extended from one of its inner links. Which objects are inner links is
// kept per module (a chain holds one module's objects only), and updated when
// a link's predecessor goes.

constexpr Py_ssize_t kMaxChain = 1024;

inline std::unordered_set<PyObject *> &linked_objects() {
  static auto *linked = new std::unordered_set<PyObject *>;  // lives as long as the module
  return *linked;
}

inline PyObject *refuse_link(char const *message) {
  PyErr_SetString(PyExc_ValueError, message);
  return nullptr;
}

inline PyObject *append_checked(PyObject *head, PyObject *next) {
  if (!is_pointer_object(next)) {
    PyErr_SetString(PyExc_TypeError, "Attempt to append a non SwigPyObject");
    return nullptr;
  }
  if (Py_TYPE(head) != SwigPyObject_Type() || Py_TYPE(next) != Py_TYPE(head)) {
    return refuse_link("Attempt to chain SwigPyObjects of two modules");
  }
  auto &linked = linked_objects();
  if (next == head || ((SwigPyObject *)next)->next || linked.count(next)) {
    return refuse_link("Attempt to append a SwigPyObject that is already chained");
  }
  if (linked.count(head)) return refuse_link("Attempt to append inside a chain of SwigPyObjects");
  Py_ssize_t length = 0;
  for (PyObject *link = head; link; link = ((SwigPyObject *)link)->next) ++length;
  if (length >= kMaxChain) {
    PyErr_Format(PyExc_ValueError, "Attempt to chain more than %zd SwigPyObjects", kMaxChain);
    return nullptr;
  }
  try {
    linked.insert(next);
  } catch (std::bad_alloc const &) {
    return PyErr_NoMemory();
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
    if (PyErr_Occurred() || SWIG_Python_SetSwigThis(obj[0], obj[1]) != 0) return nullptr;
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
//
// Until a class is registered, the runtime has no destructor for the type
// either, and _zelmo used without its proxy module leaked every cube with a
// notice on stdout. So when a module loads, each of its classes gets client
// data that holds the destructor alone; results stay bare pointer objects
// until a class is registered.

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

// What <Name>_swigregister is given when the module loads: a private object
// that stands for "no class yet".
inline PyObject *loading_marker() {
  static int tag;
  static PyObject *marker = PyCapsule_New(&tag, "zelmo.swig_guards.loading", nullptr);
  return marker;
}

inline bool register_destructor_only(swig_type_info *type, char const *registering) {
  if (type->clientdata) return true;  // another of our modules was first
  PyObject *destroy = own_destructor(registering);
  if (!destroy) return !PyErr_Occurred();
  auto *data = static_cast<SwigPyClientData *>(std::calloc(1, sizeof(SwigPyClientData)));
  if (!data) {
    Py_DECREF(destroy);
    PyErr_NoMemory();
    return false;
  }
  data->destroy = destroy;
  replace_client_data(type, data);
  return true;
}

inline bool register_class(swig_type_info *type, PyObject *klass, char const *registering) {
  if (klass && klass == loading_marker()) return register_destructor_only(type, registering);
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

// Calls each <Name>_swigregister of the module with the loading marker.
inline bool register_destructors(PyMethodDef *methods) {
  constexpr std::string_view suffix = "_swigregister";
  for (std::size_t i = 0; methods[i].ml_name; ++i) {
    std::string_view name = methods[i].ml_name;
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) continue;
    PyObject *marker = loading_marker();
    PyObject *done = marker ? unscoped_functions[i](nullptr, marker) : nullptr;
    if (!done) return false;
    Py_DECREF(done);
  }
  return true;
}

// ----- Handing objects to Python ----------------------------------------------
//
// The proxy instance around a new pointer object. The runtime calls the
// class's __new__ through the generic call machinery and then sets "this" as
// an attribute, which costs more than a move. For a class that neither
// overrides __new__ nor intercepts "this" (the generated Cube) the same
// instance is made directly; any other class takes the runtime's way.
inline PyObject *new_proxy(SwigPyClientData *data, PyObject *pointer) {
  PyTypeObject *klass = PyType_Check(data->klass) ? (PyTypeObject *)data->klass : nullptr;
  if (!klass || klass->tp_new != PyBaseObject_Type.tp_new ||
      klass->tp_setattro != PyObject_GenericSetAttr || _PyType_Lookup(klass, SWIG_This())) {
    return SWIG_Python_NewShadowInstance(data, pointer);
  }
  static PyObject *no_args = PyTuple_New(0);
  if (!no_args) return PyErr_NoMemory();
  PyObject *instance = klass->tp_new(klass, no_args, nullptr);
  if (!instance) return nullptr;
  PyObject **dict = _PyObject_GetDictPtr(instance);
  if (dict && !*dict) *dict = PyDict_New();
  int failed = (dict && *dict) ? PyDict_SetItem(*dict, SWIG_This(), pointer)
                               : PyObject_SetAttr(instance, SWIG_This(), pointer);
  if (failed) {
    Py_DECREF(instance);
    return nullptr;
  }
  return instance;
}

// The pointer object (taken over) as the caller sees it: inside an instance
// of the class registered for its type, or bare while none is.
inline PyObject *with_proxy(PyObject *pointer, swig_type_info *type) {
  auto *data = static_cast<SwigPyClientData *>(type->clientdata);
  if (!data || !data->klass) return pointer;
  PyObject *instance = new_proxy(data, pointer);
  Py_DECREF(pointer);  // if the instance failed, this frees the object
  return instance;
}

// Stands in for SWIG_NewPointerObj: the same result, but a type whose client
// data holds only a destructor gets a bare pointer object.
inline PyObject *new_pointer_object(void *ptr, swig_type_info *type, int flags) {
  if (!ptr) return SWIG_Py_Void();
  PyObject *obj = SwigPyObject_New(ptr, type, (flags & SWIG_POINTER_OWN) ? SWIG_POINTER_OWN : 0);
  if (!obj || (flags & SWIG_POINTER_NOSHADOW)) return obj;
  return with_proxy(obj, type);
}

// A heap copy of value owned by its pointer object, in its proxy. The
// runtime's own conversion leaked the copy if the pointer object could not
// be made.
template <class T>
PyObject *hand_over(T const &value, swig_type_info *type) {
  T *copy = new (std::nothrow) T(value);
  if (!copy) return PyErr_NoMemory();
  PyObject *obj = SwigPyObject_New(copy, type, SWIG_POINTER_OWN);
  if (!obj) {
    delete copy;
    return nullptr;
  }
  return with_proxy(obj, type);
}

// ----- Values handed out without a proxy class -------------------------------
//
// An owning pointer object whose type has no registered class is never freed:
// the runtime prints a leak notice to stdout instead. A value that must stay
// a bare pointer object is therefore given a private copy of its type record,
// same name and type string, whose client data holds only a destroy function.
// The shared record stays untouched, so no other module sees a class for it,
// and the pointer object prints as before; no function accepts it back.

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
  // No C++ exception to give (std::current_exception() is empty): the
  // unwinding of a thread the interpreter ends, a daemon thread taking the
  // lock back at exit. It must go on; held here, the process aborted.
  if (!std::current_exception()) throw;
  try {
    throw;
  } catch (python_error_pending const &) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "error return without exception set");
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

// ----- Interpreters ------------------------------------------------------------
//
// The runtime keeps its types, its "this" string and its tables in static
// storage, made by whichever interpreter loads a module first and freed with
// it: a module used in a subinterpreter broke the main interpreter once the
// subinterpreter ended. So our modules load in the main interpreter only,
// and refuse before the runtime has made anything.

inline bool loading_in_main_interpreter() {
  if (PyInterpreterState_Get() == PyInterpreterState_Main()) return true;
  PyErr_SetString(PyExc_ImportError, "zelmo's extension modules load in the main interpreter only");
  return false;
}

// Everything the module's exec step adds, after the runtime's own steps.
inline int finish_loading(PyMethodDef *methods) {
  seal_pointer_type(SwigPyObject_Type());
  trust_pointer_type(SwigPyObject_Type());
  guard_append_method();
  module_methods = methods;
  if (!scope_every_function(methods) || !register_destructors(methods)) return -1;
  return 0;
}

}  // namespace zelmo::swig_guards

#define ZELMO_REQUIRE_INTACT_ARGUMENTS(symname) \
  if (!zelmo::swig_guards::arguments_intact(symname)) SWIG_fail

#undef SWIG_ConvertPtr
#define SWIG_ConvertPtr(obj, pptr, type, flags) \
  zelmo::swig_guards::convert_ptr(obj, pptr, type, flags)
#define SWIG_Python_GetSwigThis(obj) zelmo::swig_guards::held_pointer_object(obj)
#undef SWIG_NewPointerObj
#define SWIG_NewPointerObj(ptr, type, flags) \
  zelmo::swig_guards::new_pointer_object(ptr, type, flags)
#undef SWIG_Error
#define SWIG_Error(code, msg) zelmo::swig_guards::set_error(code, msg)
#define SWIG_Python_RaiseOrModifyTypeError zelmo::swig_guards::raise_or_modify_type_error
#define SWIG_Python_InitShadowInstance zelmo::swig_guards::init_shadow_instance
#undef SWIG_GetModule
#define SWIG_GetModule(clientdata) zelmo::swig_guards::our_type_table()
#undef SWIG_SetModule
#define SWIG_SetModule(clientdata, pointer) zelmo::swig_guards::share_our_type_table(pointer)
#undef SWIG_TypeQuery
#define SWIG_TypeQuery(name) zelmo::swig_guards::our_type_named(name)
// The first statement of the module's exec step; refusing there leaves the
// runtime's static storage untouched.
#define SWIG_runtime_data_module() \
  if (!zelmo::swig_guards::loading_in_main_interpreter()) return -1; \
  SWIG_runtime_data_module()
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
  if (zelmo::swig_guards::finish_loading(SwigMethods) != 0) return -1;
%}

%exception {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    $action
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}

/* The object a member is called on. None, or an object already destroyed,
 * would otherwise be called as a null pointer; destructors still accept both
 * and do nothing, and forget the address they free. No other member takes
 * the object's ownership: the runtime's += and -= moved it to a second
 * pointer object for the same iterator, so that an alias of the first read
 * freed memory once the second was collected. */
%typemap(in, noblock=1) SWIGTYPE *self (void *argp = 0, int res = 0) {
  res = SWIG_ConvertPtr($input, &argp, $descriptor,
                        (zelmo::swig_guards::is_destructor("$symname") ? $disown : 0) | %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (zelmo::swig_guards::is_destructor("$symname")) {
    zelmo::swig_guards::forget_pointer(argp);
  } else if (!argp) {
    %argument_nullref("$type", $symname, $argnum);
  }
  $1 = %reinterpret_cast(argp, $ltype);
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
%define ZELMO_STEPPED_COPY(method, distance)
%exception method {
  try {
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    result = zelmo::swig_guards::stepped_copy(arg1, distance);
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}
%enddef
ZELMO_STEPPED_COPY(swig::SwigPyIterator::operator+(ptrdiff_t n) const, arg2)
ZELMO_STEPPED_COPY(swig::SwigPyIterator::operator-(ptrdiff_t n) const, -arg2)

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
// came back as garbage. Finding a sequence may run Python code (its "this"),
// which may destroy either iterator: each is read only while intact.
inline void require_same_sequence(swig::SwigPyIterator const &a, swig::SwigPyIterator const &b,
                                  char const *symname) {
  void const *first = sequence_of(a);
  if (!arguments_intact(symname)) throw python_error_pending();
  void const *second = sequence_of(b);
  if (!arguments_intact(symname)) throw python_error_pending();
  if (first != second) throw std::invalid_argument("iterators of different sequences");
}

}  // namespace zelmo::swig_guards
%}

/* incr, decr, advance, += and -= step the iterator in place and return it.
 * The runtime handed it back in a second pointer object, which did not own it
 * and dangled once the argument was collected (incr, decr, advance), or took
 * over its ownership and freed it under every alias of the argument (+=,
 * -=); the argument itself comes back instead, and keeps the iterator alive. */
%typemap(out, noblock=1, fragment="zelmo_iterator_guards")
    swig::SwigPyIterator *incr, swig::SwigPyIterator *decr, swig::SwigPyIterator *advance,
    swig::SwigPyIterator &operator+=, swig::SwigPyIterator &operator-= {
  if (!$1 || PyErr_Occurred()) SWIG_fail;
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
    ZELMO_REQUIRE_INTACT_ARGUMENTS("$symname");
    zelmo::swig_guards::require_same_sequence(*arg1, *arg2, "$symname");
    $action
  } catch (...) {
    zelmo::swig_guards::raise_current_exception();
    SWIG_fail;
  }
}
%enddef
ZELMO_SAME_SEQUENCE(swig::SwigPyIterator::distance)
ZELMO_SAME_SEQUENCE(swig::SwigPyIterator::operator-(const SwigPyIterator &x) const)
