// The class library's exceptions that both programs raise: the root with a
// message and the class name that messages report, and the error of text
// that is not a value of the asked kind (a number, a vector, a truth value).
// One definition for both, so that a program linking the editor's and the
// viewer's layers (the tests joining them) has a single class of each name.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message = std::string()) : m_message(std::move(message)) { }
    const std::string& Message() const { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }
    virtual const char* ClassName() const { return "Exception"; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EConvertError"; }
};
