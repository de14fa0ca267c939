package com.zelkiana.game.logic;

import java.util.Random;

/**
 * The short adult check before anything leaves the game (the "More" page, the share sheet): a
 * multiplication a young child cannot yet do, answered by typing the number.
 */
public final class ParentalGate {
  /** Shown briefly after a wrong answer, so that the grown-up knows the tap was taken. */
  public static final String WRONG_ANSWER = "That's not right";

  /** One question and its answer. */
  public static final class Question {
    public final int left;
    public final int right;

    Question(int left, int right) {
      this.left = left;
      this.right = right;
    }

    public String text() {
      return "Ask a grown-up: what is " + left + " \u00d7 " + right + "?";
    }

    /** Whether the typed text is the answer (surrounding spaces ignored). */
    public boolean accepts(String typed) {
      if (typed == null) return false;
      String t = typed.trim();
      if (t.isEmpty() || t.length() > 4) return false;
      for (int i = 0; i < t.length(); ++i) {
        if (!Character.isDigit(t.charAt(i))) return false;
      }
      return Integer.parseInt(t) == left * right;
    }
  }

  private final Random random;

  public ParentalGate(Random random) {
    this.random = random;
  }

  /** Two factors from 6 to 9 and from 11 to 19: products a child does not know by heart. */
  public Question next() {
    return new Question(6 + random.nextInt(4), 11 + random.nextInt(9));
  }
}
