// Converted from VBScript
// Greets a few visitors and adds up a score.
"use strict";

var count, total, done;
total = 0;
done = false;

function Greet(who, score) {
  if (score < 20) {
    alert("Hi, " + who + "!");
  } else if (score >= 50 && who != "Boss") {
    alert("Good day, " + who + "."); // be polite
  } else {
    alert("Hello, " + who);
  }
}

for (count = 1; count <= 3; count++) {
  total = total + count * 10;
  Greet("Visitor " + count, total);
}

if (!done || total != 60) {
  alert("Say \"hi\" to C:\\Temp");
}
