/*
 * Checks the exception classes as their catchers see them: the text each constructor leaves, the
 * numbers kept beside it, and catching a subclass as Exception. The text is read through the root
 * class in the table and in the catch block, so a handler for Exception alone can still report
 * what went wrong. The IDs, type and maximum are read from the subclasses that keep them.
 */
#include "engine/core/Exception.h"

#include <gtest/gtest.h>

#include "engine/core/AddComponentException.h"
#include "engine/core/EntityException.h"
#include "engine/core/EntityNotFoundException.h"
#include "engine/core/GraphicsException.h"
#include "engine/core/OutOfIDsException.h"

using namespace VantorEngine;

TEST(Exception, EveryConstructorGivesItsText)
{
    struct Case
    {
        const char* Form;
        // Held by value as the root class, so a subclass object is sliced when the table is
        // filled. The text survives only because Exception itself stores it.
        Exception Made;
        const char* Info;
    };
    // The default texts are compared exactly: AddComponentException with a type and an ID ends
    // without the full stop that its two shorter forms have.
    const Case cases[] = {
        {"Exception()", Exception(), ""},
        {"Exception(info)", Exception("broken"), "broken"},
        {"EntityException()", EntityException(), "Error with an entity."},
        {"EntityException(id)", EntityException(7), "Error with an entity."},
        {"EntityException(id, info)", EntityException(7, "broken"), "broken"},
        {"AddComponentException()", AddComponentException(), "Error adding component."},
        {"AddComponentException(type)", AddComponentException(4), "Error adding component."},
        {"AddComponentException(type, id)", AddComponentException(4, 7), "Error adding component"},
        {"AddComponentException(type, id, info)", AddComponentException(4, 7, "broken"), "broken"},
        {"OutOfIDsException()", OutOfIDsException(), "Out of IDs."},
        {"OutOfIDsException(maxID)", OutOfIDsException(100u), "Out of IDs."},
        {"OutOfIDsException(info)", OutOfIDsException("broken"), "broken"},
        {"EntityNotFoundException()", EntityNotFoundException(), "Entity not found."},
        {"EntityNotFoundException(id)", EntityNotFoundException(7), "Entity not found."},
        {"EntityNotFoundException(id, info)", EntityNotFoundException(7, "broken"), "broken"},
        {"GraphicsException()", GraphicsException(), "Graphics Exception"},
        {"GraphicsException(info)", GraphicsException("broken"), "broken"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Made.GetInfo(), c.Info) << c.Form;
}

TEST(Exception, NumbersAreKeptBesideTheText)
{
    EXPECT_EQ(EntityException().GetID(), 0u);
    EXPECT_EQ(EntityException(7, "x").GetID(), 7u);
    const AddComponentException added(4, 7);
    EXPECT_EQ(added.GetComponentType(), 4u);
    EXPECT_EQ(added.GetID(), 7u);
    // A bit above the 32-bit range must come back unchanged; narrowed to 32 bits it would read as
    // 0.
    EXPECT_EQ(AddComponentException(1ull << 40).GetComponentType(), 1ull << 40);
    EXPECT_EQ(OutOfIDsException(100u).GetMaxID(), 100u);
    // The form that takes a text has no maximum to keep, so it reads as 0.
    EXPECT_EQ(OutOfIDsException("broken").GetMaxID(), 0u);
    EXPECT_EQ(EntityNotFoundException(9).GetID(), 9u);
}

TEST(Exception, SubclassThrownByValueIsCaughtAsTheRoot)
{
    try
    {
        throw EntityNotFoundException(3, "No entity named Player");
    }
    catch (const Exception& caught)
    {
        EXPECT_EQ(caught.GetInfo(), "No entity named Player");
        // Leaves the test before the FAIL below, which is reached only if nothing was thrown.
        return;
    }
    FAIL() << "not caught as Exception";
}

TEST(Exception, SetInfoReplacesTheText)
{
    Exception exception("old");
    exception.SetInfo("new");
    EXPECT_EQ(exception.GetInfo(), "new");
}
