#pragma once

#include <memory>
#include <stdexcept>

// The base of the reference types a Variant can hold (Dictionary, Collection, MemoryBlock,
// FolderItem). Objects are shared by reference, so "the same object" is detectable.
class Object
{
public:
    virtual ~Object() = default;
};

using ObjectRef = std::shared_ptr<Object>;

// Raised when an operation is asked to work on a nil object.
class NilObjectException : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};
