function r = rand (varargin)
  % A user's own rand that shadows the built-in one: it answers with whatever
  % shadow_rand_reply (a function handle set by the test) makes of the request.
  global shadow_rand_reply
  r = shadow_rand_reply (varargin{:});
end
