// A property reads and writes through its owner's getter and setter, so that
// program code can say `Form2->ClientHeight = 200` or `Bild->Width = Breite`
// and the owner still reacts to the change.
#pragma once

template <class T, class Owner, T (Owner::*Getter)() const, void (Owner::*Setter)(T)>
class TProperty {
 public:
  explicit TProperty(Owner* owner) : owner_(owner) {}
  TProperty(const TProperty&) = delete;

  operator T() const { return (owner_->*Getter)(); }
  TProperty& operator=(T value) {
    (owner_->*Setter)(value);
    return *this;
  }
  // `a->Width = b->Width` copies the value, not the binding.
  TProperty& operator=(const TProperty& other) { return *this = static_cast<T>(other); }
  friend bool operator==(const TProperty& property, const T& value) {
    return static_cast<T>(property) == value;
  }

 private:
  Owner* owner_;
};

// A property that can only be read.
template <class T, class Owner, T (Owner::*Getter)() const>
class TReadOnlyProperty {
 public:
  explicit TReadOnlyProperty(const Owner* owner) : owner_(owner) {}
  TReadOnlyProperty(const TReadOnlyProperty&) = delete;
  TReadOnlyProperty& operator=(const TReadOnlyProperty&) = delete;

  operator T() const { return (owner_->*Getter)(); }
  friend bool operator==(const TReadOnlyProperty& property, const T& value) {
    return static_cast<T>(property) == value;
  }

 private:
  const Owner* owner_;
};
