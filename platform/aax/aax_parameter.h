// Parameters of our AAX interface layer: AAX_IParameter (what the parameters object and the host
// see), AAX_CParameter<T> (a value of type T behind a taper and a display delegate) and the
// parameter manager that owns them.
//
// Values are atomics: the host's threads, the plug-in's GUI and message threads and its audio
// thread (automation made while processing) all read and write them. SetNormalizedValue and
// UpdateNormalizedValue neither lock nor allocate; the text and name operations allocate.
#pragma once

#include "platform/aax/aax_delegates.h"
#include "platform/aax/aax_host.h"

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class AAX_IParameter {
public:
    virtual ~AAX_IParameter() = default;
    virtual AAX_CParamID Identifier() const = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName(const AAX_CString& name) = 0;
    // The longest shortened name of at most length characters; else the name cut to length.
    virtual AAX_CString ShortenedName(int32_t length) const = 0;

    virtual double GetNormalizedValue() const = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    // The plug-in sets the value: the host is told through the controller (PostSetValueRequest).
    virtual void SetNormalizedValue(double normalizedValue) = 0;
    // The host sets the value: only stored.
    virtual void UpdateNormalizedValue(double normalizedValue) = 0;

    // maxNumChars < 0: no limit.
    virtual bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool GetValueStringFromNormalized(double normalizedValue, int32_t maxNumChars,
                                              AAX_CString* valueString) const = 0;
    virtual bool GetNormalizedValueFromString(const AAX_CString& valueString, double* normalizedValue) const = 0;

    virtual int32_t GetNumberOfSteps() const = 0;
    virtual void SetNumberOfSteps(uint32_t steps) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual bool Automatable() const = 0;

    // The controller that PostSetValueRequest goes to; null: nobody is told.
    virtual void SetController(AAX_IController* controller) = 0;
};

template <typename T>
class AAX_CParameter final : public AAX_IParameter {
public:
    // The identifier keeps at most kAAX_ParameterIdentifierMaxSize characters. The parameter
    // keeps its own clones of taper and display.
    AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                   const AAX_IDisplayDelegate<T>& display, bool automatable)
        : identifier_(identifier ? identifier : ""),
          name_(name),
          defaultValue_(defaultValue),
          value_(defaultValue),
          taper_(taper.Clone()),
          display_(display.Clone()),
          automatable_(automatable) {
        identifier_.Truncate(kAAX_ParameterIdentifierMaxSize);
    }

    AAX_CParamID Identifier() const override { return identifier_.Get(); }
    const AAX_CString& Name() const override { return name_; }
    void AddShortenedName(const AAX_CString& name) override { shortenedNames_.push_back(name); }
    AAX_CString ShortenedName(int32_t length) const override {
        const AAX_CString* best = nullptr;
        for (const AAX_CString& s : shortenedNames_)
            if (int64_t(s.Length()) <= length && (!best || s.Length() > best->Length())) best = &s;
        if (best) return *best;
        AAX_CString cut = name_;
        cut.Truncate(length < 0 ? 0u : uint32_t(length));
        return cut;
    }

    double GetNormalizedValue() const override { return taper_->RealToNormalized(value_.load()); }
    double GetNormalizedDefaultValue() const override { return taper_->RealToNormalized(defaultValue_); }
    void SetNormalizedValue(double normalizedValue) override {
        UpdateNormalizedValue(normalizedValue);
        if (AAX_IController* controller = controller_.load()) {
            controller->PostSetValueRequest(identifier_.Get(), GetNormalizedValue());
        }
    }
    void UpdateNormalizedValue(double normalizedValue) override {
        value_.store(taper_->NormalizedToReal(normalizedValue));
    }

    bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const override {
        return textOf(value_.load(), maxNumChars, valueString);
    }
    bool GetValueStringFromNormalized(double normalizedValue, int32_t maxNumChars,
                                      AAX_CString* valueString) const override {
        return textOf(taper_->NormalizedToReal(normalizedValue), maxNumChars, valueString);
    }
    bool GetNormalizedValueFromString(const AAX_CString& valueString, double* normalizedValue) const override {
        T value{};
        if (!normalizedValue || !display_->StringToValue(valueString, &value)) return false;
        *normalizedValue = taper_->RealToNormalized(value);
        return true;
    }

    int32_t GetNumberOfSteps() const override { return steps_; }
    void SetNumberOfSteps(uint32_t steps) override { steps_ = int32_t(steps); }
    AAX_EParameterType GetType() const override { return type_; }
    void SetType(AAX_EParameterType type) override { type_ = type; }
    bool Automatable() const override { return automatable_; }
    void SetController(AAX_IController* controller) override { controller_.store(controller); }

    const AAX_ITaperDelegate<T>& Taper() const { return *taper_; }
    const AAX_IDisplayDelegate<T>& Display() const { return *display_; }

private:
    bool textOf(T value, int32_t maxNumChars, AAX_CString* valueString) const {
        if (!valueString) return false;
        return maxNumChars < 0 ? display_->ValueToString(value, valueString)
                               : display_->ValueToString(value, maxNumChars, valueString);
    }

    AAX_CString identifier_;
    AAX_CString name_;
    std::vector<AAX_CString> shortenedNames_;
    T defaultValue_;
    std::atomic<T> value_;
    std::unique_ptr<AAX_ITaperDelegate<T>> taper_;
    std::unique_ptr<AAX_IDisplayDelegate<T>> display_;
    bool automatable_;
    int32_t steps_ = 2;
    AAX_EParameterType type_ = AAX_eParameterType_Continuous;
    std::atomic<AAX_IController*> controller_{nullptr};
};

// Owns the parameters of one parameters object, in the order they were added.
class AAX_CParameterManager {
public:
    // Takes ownership. A parameter whose identifier is already taken is deleted and not added.
    AAX_Result AddParameter(AAX_IParameter* parameter);
    int32_t NumParameters() const { return int32_t(parameters_.size()); }
    AAX_IParameter* GetParameter(int32_t index) const;
    AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const;
    int32_t GetParameterIndex(AAX_CParamID identifier) const;  // -1 when unknown
    void SetController(AAX_IController* controller);
    void RemoveAllParameters();

private:
    std::vector<std::unique_ptr<AAX_IParameter>> parameters_;
    std::map<std::string, int32_t, std::less<>> indexOf_;
    AAX_IController* controller_ = nullptr;
};
