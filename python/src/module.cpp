/*
 * Defines the _tessary extension module: its error type, the Finding and Statement classes and the
 * PROPERTIES table. Statement gets its parts in steps: the metaclass at creation, then the bound
 * constructor, the property attributes, the named methods and last the direct constructor call.
 * The attributes and PROPERTIES both follow the library's property table.
 */
#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "attributes.hpp"
#include "construction.hpp"
#include "finding.hpp"
#include "python_names.hpp"
#include "statement.hpp"

namespace py = pybind11;
using tessary::Property;
using tessary::python::Statement;

PYBIND11_MODULE(_tessary, m) {
    m.doc() = "Takes SQL statements apart into clauses and puts them back together.";
    m.attr("__version__") = TESSARY_VERSION;
    py::register_exception<tessary::python::StatementError>(m, "Error", PyExc_ValueError);
    tessary::python::bindFinding(m);

    py::class_<Statement> statement(m, "Statement", py::is_final(),
                                    py::metaclass(tessary::python::makeStatementMetaclass()),
                                    "A SQL statement split into its clauses.");
    // Serves the calls that the direct route passes on. The split mode goes in with the
    // constructor because it affects only statements assigned later; None skips the assignment and
    // leaves the statement empty.
    statement.def(
        py::init([](py::handle text, bool structured) {
            auto s = std::make_unique<Statement>(structured);
            if (!text.is_none()) s->set(Property::SQLInputString, text);
            return s;
        }),
        py::arg(tessary::python::kTextParameter) = py::none(), py::kw_only(),
        py::arg(tessary::python::kStructuredParameter) = tessary::python::kStructuredByDefault);

    tessary::python::addPropertyAttributes(statement);
    py::tuple properties(tessary::kProperties.size());
    std::size_t i = 0;
    for (const tessary::PropertyInfo& info : tessary::kProperties) {
        const bool flag = info.kind == tessary::PropertyKind::Flag;
        // One entry is (attribute, interface name, kind), e.g. ("input", "SQLInputString",
        // "text"). The tuple was sized from the same table, so the index stays in range.
        properties[i++] = py::make_tuple(tessary::python::pythonName(info.property), info.name,
                                         flag ? "flag" : "text");
    }
    m.attr("PROPERTIES") = properties;

    statement.def("__getitem__", &Statement::getByName, py::arg("name"))
        .def("__setitem__", &Statement::setByName, py::arg("name"), py::arg("value"))
        .def("__str__", &Statement::output)
        .def("__repr__", &Statement::repr)
        .def("clauses", &Statement::clauses,
             "The non-empty clauses by interface name, in interface order.")
        .def_property_readonly("findings", &Statement::findings)
        .def("__copy__", &Statement::copy)
        .def(
            "__deepcopy__", [](const Statement& s, py::handle) { return s.copy(); },
            py::arg("memo"))
        // A fresh object given the state, rather than pybind11's pickling, which builds the
        // object in a way that pickle protocols 0 and 1 cannot. pybind11 would take a function
        // named __setstate__ for a constructor, so it is defined under another name.
        .def("__reduce__",
             [](py::handle self) {
                 // Unpickling calls Statement() with the empty tuple, which splits nothing, and
                 // then passes the state to __setstate__.
                 return py::make_tuple(py::type::handle_of(self), py::tuple(),
                                       self.cast<const Statement&>().state());
             })
        .def("_restore", &Statement::restore, py::arg("state"));
    // Pickle looks the method up under this name, so the ordinary bound method is attached as an
    // alias.
    statement.attr("__setstate__") = statement.attr("_restore");
    // Takes effect only because the class was created with the metaclass above, which makes the
    // interpreter look at this slot.
    tessary::python::addConstructorCall(statement);
}
