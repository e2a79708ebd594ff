// Taper and display delegates of our AAX interface layer: how a parameter maps between the host's
// normalised value (0..1, double) and its own value, and how a value becomes a text and back.
//
// A parameter keeps its own clones of the delegates it is given. Delegates are called on any host
// thread; ValueToString and StringToValue may allocate (they fill texts).
#pragma once

#include "platform/aax/aax_string.h"

#include <memory>
#include <string>

template <typename T>
class AAX_ITaperDelegate {
public:
    virtual ~AAX_ITaperDelegate() = default;
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T GetMaximumValue() const = 0;
    virtual T GetMinimumValue() const = 0;
    virtual T ConstrainRealValue(T value) const = 0;
    virtual T NormalizedToReal(double normalizedValue) const = 0;
    virtual double RealToNormalized(T realValue) const = 0;
};

template <typename T>
class AAX_IDisplayDelegate {
public:
    virtual ~AAX_IDisplayDelegate() = default;
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    // The text of value in at most maxNumChars characters, where the delegate can shorten it.
    virtual bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool ValueToString(T value, AAX_CString* valueString) const = 0;
    // The value a text stands for; false when the text means nothing.
    virtual bool StringToValue(const AAX_CString& valueString, T* value) const = 0;
};

// Adds a unit text behind another delegate's value text ("-6.0" + "dB"), and takes a trailing unit
// off a text before the inner delegate reads it.
template <typename T>
class AAX_CUnitDisplayDelegateDecorator final : public AAX_IDisplayDelegate<T> {
public:
    AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, const AAX_CString& unit)
        : inner_(inner.Clone()), unit_(unit) {}
    AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
        : inner_(other.inner_->Clone()), unit_(other.unit_) {}

    AAX_CUnitDisplayDelegateDecorator* Clone() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }

    bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override {
        if (!valueString || !inner_->ValueToString(value, maxNumChars, valueString)) return false;
        // The unit is only added where it still fits.
        if (int64_t(valueString->Length()) + unit_.Length() <= int64_t(maxNumChars))
            valueString->Append(unit_.StdString());
        return true;
    }
    bool ValueToString(T value, AAX_CString* valueString) const override {
        if (!valueString || !inner_->ValueToString(value, valueString)) return false;
        valueString->Append(unit_.StdString());
        return true;
    }
    bool StringToValue(const AAX_CString& valueString, T* value) const override {
        if (!valueString.EndsWith(unit_.StdString())) return inner_->StringToValue(valueString, value);
        AAX_CString stripped = valueString;
        stripped.Truncate(valueString.Length() - unit_.Length());
        return inner_->StringToValue(stripped, value);
    }

    const AAX_CString& Unit() const { return unit_; }

private:
    std::unique_ptr<AAX_IDisplayDelegate<T>> inner_;
    AAX_CString unit_;
};

// An on/off parameter: normalised values from 0.5 up are on.
template <typename T>
class AAX_CBinaryTaperDelegate final : public AAX_ITaperDelegate<T> {
public:
    AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
    T GetMaximumValue() const override { return T(true); }
    T GetMinimumValue() const override { return T(false); }
    T ConstrainRealValue(T value) const override { return value; }
    T NormalizedToReal(double normalizedValue) const override { return T(normalizedValue >= 0.5); }
    double RealToNormalized(T realValue) const override { return realValue ? 1.0 : 0.0; }
};

template <typename T>
class AAX_CBinaryDisplayDelegate final : public AAX_IDisplayDelegate<T> {
public:
    AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText)
        : falseText_(falseText), trueText_(trueText) {}
    AAX_CBinaryDisplayDelegate* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }
    bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override {
        if (!ValueToString(value, valueString)) return false;
        if (maxNumChars >= 0) valueString->Truncate(uint32_t(maxNumChars));
        return true;
    }
    bool ValueToString(T value, AAX_CString* valueString) const override {
        if (!valueString) return false;
        valueString->Set(value ? trueText_ : falseText_);
        return true;
    }
    bool StringToValue(const AAX_CString& valueString, T* value) const override {
        if (!value) return false;
        if (valueString.StdString() == trueText_)
            *value = T(true);
        else if (valueString.StdString() == falseText_)
            *value = T(false);
        else
            return false;
        return true;
    }

private:
    std::string falseText_;
    std::string trueText_;
};
