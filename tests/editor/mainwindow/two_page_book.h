#pragma once

class Tfrmleafcast;

// Gives a started window's empty book two pages of 400 x 300 as an import leaves them, a
// red box drawn on the first.
void AddTwoPageBook(Tfrmleafcast& form);
