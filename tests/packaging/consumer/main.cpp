/*
 * Composes one statement through the C++ class, then lets the C half decide the exit status.
 */
#include <iostream>
#include <tessary/tessary.hpp>

#include "compose_through_c.h"

int main() {
    tessary::clsTessary composer;
    composer.SQLInputString("select * from t where x = 1");
    composer.SQLWhere("x = 2");
    std::cout << "C++: " << composer.SQLOutputString() << std::endl;
    return compose_through_c();
}
