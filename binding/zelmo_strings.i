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

%template(StringVector) std::vector<std::string, std::allocator<std::string> >;
