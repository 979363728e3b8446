#pragma once

class Tfrmleafcast;

// The rendering pass walks the editor view through every page and leaves the last one in
// it. While it lives, this guard remembers nothing; when it goes, the page selected in the
// page list is shown again, so the view, the current page and the list agree and new
// drawings land on the page the user sees selected.
class TSelectedPageGuard {
 public:
  explicit TSelectedPageGuard(Tfrmleafcast& form) : F(form) {}
  ~TSelectedPageGuard();
  TSelectedPageGuard(const TSelectedPageGuard&) = delete;
  TSelectedPageGuard& operator=(const TSelectedPageGuard&) = delete;

 private:
  Tfrmleafcast& F;
};
